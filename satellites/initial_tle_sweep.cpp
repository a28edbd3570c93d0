#include "satellites/initial_tle_sweep.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/time_conversions.h"
#include "satellites/iod_site_observations.h"
#include "satellites/observer_position.h"
#include "satellites/tle_differential_correction.h"
#include "satellites/tle_lines.h"

namespace {

constexpr double kSmallestStep = 0.01;
constexpr double kSweepModeSelector = 1.002;
constexpr double kTargetRms = 0.00001;  // degrees

double JulianDateOfTime(double time) {
  const auto whole = static_cast<std::int64_t>(std::floor(time));
  const std::tm* c = TimeToCalendarUtc(&whole);
  if (!c) return 0.0;
  return DateToJulianDate(c->tm_year + 1900, c->tm_mon + 1, c->tm_mday, c->tm_hour, c->tm_min,
                          c->tm_sec + (time - static_cast<double>(whole)));
}

struct FitInputs {
  std::vector<TleFitObservation> observations;
  std::vector<std::array<double, 3>> observerPositions;
};

FitInputs MakeFitInputs(const std::vector<IodSiteObservation>& list) {
  FitInputs in;
  std::vector<double> latitudes, longitudes, heights, jds;
  for (const IodSiteObservation& o : list) {
    const double jd = JulianDateOfTime(o.time);
    in.observations.push_back({jd, o.rightAscension, o.declination, o.line});
    latitudes.push_back(o.siteLatitude);
    longitudes.push_back(o.siteLongitude);
    heights.push_back(o.siteElevation);
    jds.push_back(jd);
  }
  const int count = static_cast<int>(list.size());
  in.observerPositions.resize(list.size());
  std::vector<ObserverLonLat> lonLats(list.size());
  ObserverGeocentricPositions(latitudes, longitudes, heights, count, jds, in.observerPositions,
                              lonLats);
  return in;
}

// The refined result at one distance; nothing when any stage fails.
std::optional<InitialTleResult> TryRange(const RangeSweepPair& pair, const FitInputs& in,
                                         double range, const TleFromObservationsFn& solve) {
  InitialTleResult result;
  result.range = range;
  if (solve(pair.line1, pair.line2, std::nullopt, pair.siteLine, result.line1, result.line2,
            kSweepModeSelector, range) != 0)
    return std::nullopt;
  Sgp4Satellite satellite;
  if (ParseTLELines(result.line1, result.line2, satellite) < 0) return std::nullopt;
  if (!FitTleToObservations({}, satellite, result.line2, in.observerPositions, in.observations,
                            kTargetRms, result.eccentricity, result.revsPerDay, result.rmse))
    return std::nullopt;
  return result;
}

}  // namespace

void RunInitialTleRangeSweep(IodReportSource& window, InitialTleSweepSink* sink, double minRange,
                             double maxRange, double step, const TleFromObservationsFn& solve) {
  if (!sink) return;
  const std::optional<RangeSweepPair> pair = ChooseRangeSweepPair(window);
  if (!pair) return;
  const IodSiteObservations read = ReadIodObservationsWithSites(window);
  if (read.error) {
    sink->LogLine(*read.error);
    return;
  }
  const FitInputs in = MakeFitInputs(read.observations);
  step = std::max(kSmallestStep, step);
  for (int k = 0;; ++k) {
    const double range = minRange + k * step;
    if (!(range <= maxRange) || sink->AbortRequested()) break;
    if (std::optional<InitialTleResult> result = TryRange(*pair, in, range, solve))
      sink->DeliverResult(std::move(*result));
  }
}
