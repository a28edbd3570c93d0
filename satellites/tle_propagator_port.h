#pragma once
// What the other satellite and track tools use of the TLE propagator window; the window
// implements it and the main window hands it out.

#include "satellites/sat_entry.h"

// Targets of a propagation run.
inline constexpr int kPropagateToPlanner = 100;
inline constexpr int kPropagateToDataset = 101;

class TlePropagatorPort {
 public:
  virtual ~TlePropagatorPort() = default;
  // Stores the entry's element set (none: the window's own TLE text box) and shows it.
  virtual void AddTLE(const SatEntry* source) = 0;
  // Writes tle_propagator.txt with the entry's three lines; false when it cannot be written.
  virtual bool WriteRequestTle(const SatEntry& source) = 0;
  // A dataset or session-planner run on the request file.
  virtual void StartPropagation(int target, bool fastFollow) = 0;
  // Redraws the store's rows.
  virtual void RedrawList() = 0;
};
