#include "satellites/initial_tle_sweep.h"

#include <algorithm>

#include "satellites/iod_site_observations.h"
#include "satellites/tle_differential_correction.h"
#include "satellites/tle_lines.h"

namespace {

constexpr double kSmallestStep = 0.01;
constexpr double kSweepModeSelector = 1.002;
constexpr double kTargetRms = 0.00001;  // degrees

// The refined result at one distance; nothing when any stage fails.
std::optional<InitialTleResult> TryRange(const InitialTleSweepInput& input, double range,
                                         const TleFromObservationsFn& solve) {
  const RangeSweepPair& pair = input.pair;
  InitialTleResult result;
  result.range = range;
  if (solve(pair.line1, pair.line2, std::nullopt, pair.siteLine, result.line1, result.line2,
            kSweepModeSelector, range) != 0)
    return std::nullopt;
  Sgp4Satellite satellite;
  if (ParseTLELines(result.line1, result.line2, satellite) < 0) return std::nullopt;
  if (!FitTleToObservations({}, satellite, result.line2, input.fit.observerPositions,
                            input.fit.observations, kTargetRms, result.eccentricity,
                            result.revsPerDay, result.rmse))
    return std::nullopt;
  return result;
}

}  // namespace

std::optional<InitialTleSweepInput> PrepareInitialTleSweep(
    IodReportSource& window, const std::function<void(std::string_view)>& log) {
  std::optional<RangeSweepPair> pair = ChooseRangeSweepPair(window);
  if (!pair) return std::nullopt;
  const IodSiteObservations read = ReadIodObservationsWithSites(window);
  if (read.error) {
    if (log) log(*read.error);
    return std::nullopt;
  }
  return InitialTleSweepInput{std::move(*pair), BuildTleFitInputs(read.observations)};
}

void RunInitialTleRangeSweep(const InitialTleSweepInput& input, InitialTleSweepSink& sink,
                             double minRange, double maxRange, double step,
                             const TleFromObservationsFn& solve) {
  step = std::max(kSmallestStep, step);
  for (int k = 0;; ++k) {
    const double range = minRange + k * step;
    if (!(range <= maxRange) || sink.AbortRequested()) break;
    if (std::optional<InitialTleResult> result = TryRange(input, range, solve))
      sink.DeliverResult(std::move(*result));
  }
}
