#pragma once
// The range sweep of the initial-TLE search: the pair of observations solved for a series of
// assumed geocentric distances, each element set refined against every observation of the
// report and delivered to the search window.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "satellites/generate_tle.h"
#include "satellites/iod_report_source.h"
#include "satellites/tle_fit_inputs.h"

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
};

// What the sweep solves and fits, taken from the report window before the sweep starts.
struct InitialTleSweepInput {
  RangeSweepPair pair;
  TleFitInputs fit;
};

// On the window's thread: the pair (a failure has shown its box) and the observations with
// their sites (a failure's reason goes to log); nothing on failure.
std::optional<InitialTleSweepInput> PrepareInitialTleSweep(
    IodReportSource& window, const std::function<void(std::string_view)>& log);

// Ranges in earth radii; the step is at least 0.01. A distance without a computed, parsed and
// refined TLE gives no result.
void RunInitialTleRangeSweep(const InitialTleSweepInput& input, InitialTleSweepSink& sink,
                             double minRange, double maxRange, double step,
                             const TleFromObservationsFn& solve = DefaultTleFromObservations());
