#pragma once
// The satellite windows the results window hands matches to: the Top Matches window (dialog
// 847) and the TLE propagator. Neither window exists yet: both calls do nothing and return
// false.

#include <vector>

#include "satellites/sat_entry.h"

class CSkyloomDlg;

struct SatTopMatches {
  double trackSpeed = 0.0;  // arcsec per minute
  double trackPA = 0.0;     // degrees
  std::vector<SatEntry> matches;
};

// Shows the matches in a fresh Top Matches window.
bool ShowSatTopMatches(CSkyloomDlg& main, SatTopMatches matches);
// Opens the TLE propagator when missing; false when there is none.
bool OpenTlePropagator(CSkyloomDlg& main);
// Stores the entry's element set in the propagator.
bool AddTleToPropagator(CSkyloomDlg& main, const SatEntry& entry);
