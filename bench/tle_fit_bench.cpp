// The satellite orbit engines at the size a user meets them: an initial element set from three
// IOD lines of one pass, and its differential correction against eight observations (seven
// propagations per observation and iteration), as the range sweep runs them once per distance.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "satellites/observer_position.h"
#include "satellites/tle_differential_correction.h"
#include "satellites/tle_from_observations.h"
#include "satellites/tle_lines.h"
#include "satellites/tle_observation_test_lines.h"
#include "satellites/tle_test_lines.h"

namespace {

constexpr std::int64_t kEpochSeconds = 1704110400;  // the element set's epoch

// Keeps the generating orbit and site beside the observations, because the fit benchmark builds
// its starting elements from truth and its observer positions from site.
struct Pass {
  Sgp4Satellite truth;
  sat_test::TestSite site;
  std::vector<sat_test::TestObservation> observations;
};

// Observations start at the first visible time found from the epoch and follow at equal steps:
// count 3 and step 40 give t, t + 40 and t + 80.
Pass MakePass(int count, int step) {
  Pass pass;
  const sat_test::TleFields f;
  ParseTLELines(sat_test::Line1(f), sat_test::Line2(f), pass.truth);
  const std::int64_t t = sat_test::FirstVisibleTime(pass.truth, pass.site, kEpochSeconds, 30.0);
  for (int i = 0; i < count; ++i)
    pass.observations.push_back(sat_test::Observe(pass.truth, pass.site, t + i * step));
  return pass;
}

void BM_TleFromThreeObservations(benchmark::State& state) {
  const Pass pass = MakePass(3, 40);
  // Built before the loop, so the timing covers the orbit computation and not the making of its
  // input.
  const std::string site = sat_test::SiteLine(pass.site);
  std::string l1, l2;
  for (auto _ : state) {
    const int code =
        ComputeTLEFromObservations(pass.observations[0].line, pass.observations[1].line,
                                   pass.observations[2].line, site, l1, l2, 0, 0);
    benchmark::DoNotOptimize(code);
  }
}
BENCHMARK(BM_TleFromThreeObservations)->Unit(benchmark::kMicrosecond);

void BM_FitTleToObservations(benchmark::State& state) {
  const Pass pass = MakePass(8, 30);
  std::vector<TleFitObservation> observations;
  std::vector<double> latitudes, longitudes, heights, jds;
  for (const sat_test::TestObservation& o : pass.observations) {
    // The vectors run parallel: index i means the same observation in each, so the one fixed site
    // is repeated per entry.
    observations.push_back({o.jd, o.ra, o.dec, o.line});
    latitudes.push_back(pass.site.latitude);
    longitudes.push_back(pass.site.longitude);
    heights.push_back(pass.site.height);
    jds.push_back(o.jd);
  }
  const int count = static_cast<int>(observations.size());
  std::vector<std::array<double, 3>> observers(count);
  std::vector<ObserverLonLat> lonLats(count);
  ObserverGeocentricPositions(latitudes, longitudes, heights, count, jds, observers, lonLats);
  Sgp4Satellite start = pass.truth;
  // Moves the start half a degree along the orbit and raises the mean motion by 0.2 percent, so
  // the fit has an error to correct.
  start.meanAnomaly += 0.5 * 3.141592653589793 / 180;
  start.meanMotion *= 1.002;
  double rms = 0;
  for (auto _ : state) {
    // Every iteration starts from the same displaced elements; reusing sat could let a later run
    // begin from an already corrected orbit. These copies are part of the measured time.
    Sgp4Satellite sat = start;
    std::string line2 = sat_test::Line2({});
    double e = 0, n = 0;
    FitTleToObservations({}, sat, line2, observers, observations, 1e-5, e, n, rms);
    benchmark::DoNotOptimize(rms);
  }
  // Reports the last iteration's rms, scaled from degrees: 0.001 becomes 3.6 arcseconds.
  state.counters["rms_arcsec"] = rms * 3600;
}
BENCHMARK(BM_FitTleToObservations)->Unit(benchmark::kMillisecond);

}  // namespace
