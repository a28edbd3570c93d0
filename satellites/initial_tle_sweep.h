#pragma once
// The range sweep of the initial-TLE search: the pair of observations solved for a series of
// assumed geocentric distances, each element set refined against every observation of the
// report and delivered to the search window.

#include <string>
#include <string_view>

#include "satellites/generate_tle.h"
#include "satellites/iod_report_source.h"

struct InitialTleResult {
  double range = 0.0;  // assumed geocentric distance, earth radii
  double rmse = 0.0;   // of the refined TLE against all observations, degrees
  double eccentricity = 0.0;
  double revsPerDay = 0.0;
  std::string line1;  // as computed
  std::string line2;  // as refined
};

// The search window's side of the sweep; its calls come from the sweep's thread.
class InitialTleSweepSink {
 public:
  virtual ~InitialTleSweepSink() = default;
  // Read once per distance.
  virtual bool AbortRequested() = 0;
  // Handed over before the next distance is tried.
  virtual void DeliverResult(InitialTleResult result) = 0;
  // A line for the main window's progress log.
  virtual void LogLine(std::string_view text) = 0;
};

// Ranges in earth radii; the step is at least 0.01. Without a sink nothing is done; a failed
// pair choice has shown its box; a distance without a computed, parsed and refined TLE gives
// no result.
void RunInitialTleRangeSweep(IodReportSource& window, InitialTleSweepSink* sink, double minRange,
                             double maxRange, double step,
                             const TleFromObservationsFn& solve = DefaultTleFromObservations());
