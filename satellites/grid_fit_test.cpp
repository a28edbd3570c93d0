/*
 * Checks the grid search from building the grid to delivering its result, against orbits whose
 * true elements are known. Synthetic observations are made from a parsed element set, a grid is
 * laid so that one of its points is that set, and the search must find it again. A recording sink
 * stands in for the user interface and keeps what the search reports, so the tests can check the
 * order of log lines and progress as well as the numbers. The scalar TleRmsResidual is the
 * yardstick for both the vector lanes and the whole search, and the processor run is the yardstick
 * for the OpenCL device.
 */
#include "satellites/grid_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "compute/compute_device.h"
#include "compute/opencl_test_support.h"
#include "foundation/printf_text.h"
#include "satellites/custom_grid_fit.h"
#include "satellites/grid_fit_lanes.h"
#include "satellites/observer_position.h"
#include "satellites/tle_lines.h"
#include "satellites/tle_observation_test_lines.h"
#include "satellites/tle_residuals.h"
#include "satellites/tle_test_lines.h"
#include "tests/test_support.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180;
// Revolutions per day to radians per minute, the unit in which the satellite and the grid hold
// mean motion; a day has 1440 minutes.
constexpr double kRevsPerDay = 2 * std::numbers::pi / 1440;
constexpr std::int64_t kEpochSeconds = 1704110400;  // epoch day 24001.5 of the test sets

// The two vectors run in parallel: observers[i] is the site's position at the time of
// observations[i], so they must keep equal length and order.
struct ObservationSet {
  std::vector<TleFitObservation> observations;
  std::vector<std::array<double, 3>> observers;
};

Sgp4Satellite Parsed(const sat_test::TleFields& f) {
  Sgp4Satellite sat;
  // A failed parse is recorded without stopping the test, so the caller still gets the satellite
  // object back.
  EXPECT_EQ(ParseTLELines(sat_test::Line1(f), sat_test::Line2(f), sat), 0);
  return sat;
}

// Positions of the satellite from the test site, step seconds apart from its first time above
// 20 degrees, shifted by raOffset degrees so that the satellite itself fits them with an RMSE
// of that offset rather than zero.
ObservationSet Observe(const Sgp4Satellite& sat, int count, int step, double raOffset) {
  const sat_test::TestSite site;
  const std::int64_t start = sat_test::FirstVisibleTime(sat, site, kEpochSeconds, 20.0);
  ObservationSet set;
  for (int i = 0; i < count; ++i) {
    const sat_test::TestObservation o = sat_test::Observe(sat, site, start + i * step);
    // Only the right ascension is shifted, so on the sky the error shrinks with the cosine of the
    // declination. The offset also matters to the search itself, which passes over points that
    // score exactly 0: an unshifted set would let the true orbit go unreported.
    set.observations.push_back({o.jd, o.ra + raOffset, o.dec, o.line});
    std::array<double, 3> observer;
    ObserverLonLat lonLat;
    // The site turns with the Earth, so its position is computed again for each observation time.
    ObserverGeocentricPosition(site.latitude, site.longitude, site.height, o.jd, observer, lonLat);
    set.observers.push_back(observer);
  }
  return set;
}

struct RecordingSink : GridFitSink {
  // Before any progress has arrived this answers no, so an aborting run still completes and
  // reports its first sub-pass.
  bool AbortRequested() override { return abortAfterProgress && !progress.empty(); }
  void ShowProgress(const GridFitProgress& p) override { progress.push_back(p); }
  void DeliverResult(double rmse, const Sgp4Satellite& result) override {
    results.push_back({rmse, result});
  }
  void DeliverTiming(double totalMs, double) override { timings.push_back(totalMs); }
  void LogLine(std::string_view text) override {
    log.emplace_back(text);
    // Saved beside each log line so that a test can tell whether the line came before or after a
    // given progress report.
    progressBeforeLog.push_back(progress.size());
  }
  void ReportError(std::string_view text) override { errors.emplace_back(text); }

  bool abortAfterProgress = false;
  std::vector<GridFitProgress> progress;
  std::vector<std::pair<double, Sgp4Satellite>> results;
  std::vector<double> timings;
  std::vector<std::string> log, errors;
  std::vector<std::size_t> progressBeforeLog;  // per log line, the progress shown until then
};

// Clears the enabled flags of the default settings; a test then switches on just the elements it
// needs, and the rest stay at the template's values.
CustomFitSettings NothingEnabled() {
  CustomFitSettings s;
  s.enabled.fill(0);
  return s;
}

// A processor run with the given thread count (no compute device owner needed for one).
struct CpuRun {
  // Both members are constructed before this body runs, so the option files are written into a
  // data folder that already exists. The choice is declared after the folder and is therefore
  // destroyed before it.
  explicit CpuRun(int threads) {
    varnu::test::WriteFileBytes(data.path() / "cpu_only.conf", {1});
    std::vector<unsigned char> count(4);
    varnu::test::Put<std::int32_t>(count, 0, threads);
    varnu::test::WriteFileBytes(data.path() / "cpu_only_num_threads.conf", count);
  }
  varnu::test::ScopedDataDir data;
  OptionFileComputeChoice choice;
};

// The final satellite is dropped here, so tests read the outcome from the sink and the returned
// flag. A failed Init is recorded as a test failure but does not stop the run.
bool RunOn(ComputeDevice& device, RecordingSink& sink, CustomFitSettings settings,
           const ObservationSet& set, const Sgp4Satellite& templateTle) {
  EXPECT_TRUE(device.Init(20000, 1, 100, 100, false));
  GridFit fitter(device);
  Sgp4Satellite result = templateTle;
  return fitter.Run(sink, settings, set.observations, set.observers, templateTle, result);
}

TEST(TleGridTest, WindowsFloorsAndCounts) {
  Sgp4Satellite templateTle = Parsed({});
  struct Case {
    const char* name;
    int element;
    double reference, range;
    bool enabled;
    int steps;
    double minimum, maximum;  // in the settings' units
    int count;
  };
  // A window is reference ± range/2. One that starts too low is moved up whole and keeps its
  // width: 0.01 ± 0.05 would be -0.04 to 0.06 and becomes 0 to 0.1. One that ends too high is cut
  // instead: 0.9 ± 0.1 would reach 1.0 and stops at 0.98, losing width. Mean motion is moved up in
  // the same way, to start at 0.01.
  const Case cases[] = {
      {"eccentricity from zero", 2, 0.0, 0.98, true, 20, 0.0, 0.98, 20},
      {"eccentricity cut at 0.98", 2, 0.9, 0.2, true, 4, 0.8, 0.98, 4},
      {"eccentricity moved up", 2, 0.01, 0.1, true, 5, 0.0, 0.1, 5},
      {"mean motion moved up", 5, 0.0, 1.0, true, 10, 0.01, 1.01, 10},
      {"mean motion inside", 5, 15.0, 0.5, true, 5, 14.75, 15.25, 5},
      {"inclination", 0, 50.0, 12.0, true, 40, 44.0, 56.0, 40},
      {"steps below one count once", 3, 100.0, 10.0, true, 0, 95.0, 105.0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CustomFitSettings s = NothingEnabled();
    s.enabled[c.element] = c.enabled;
    s.reference[c.element] = c.reference;
    s.range[c.element] = c.range;
    s.steps[c.element] = c.steps;
    const TleGrid grid = BuildTleGrid(s, templateTle);
    // The grid holds angles in radians and mean motion in radians per minute, while the expected
    // values are in the settings' units; eccentricity has no unit to convert.
    const double unit = c.element == 2 ? 1.0 : c.element == 5 ? kRevsPerDay : kDegree;
    EXPECT_NEAR(grid.minimum[c.element] / unit, c.minimum, 1e-12);
    EXPECT_NEAR(grid.maximum[c.element] / unit, c.maximum, 1e-12);
    EXPECT_EQ(grid.count[c.element], c.count);
    // One element is enabled, so the other five count one value each and the total is this
    // element's count.
    EXPECT_EQ(grid.total, c.count);
    // The step divides by the count, not the count less one, so the maximum is never itself a grid
    // value: 14.75 to 15.25 in 5 steps gives 14.75, 14.85, 14.95, 15.05 and 15.15.
    EXPECT_DOUBLE_EQ(grid.step[c.element],
                     (grid.maximum[c.element] - grid.minimum[c.element]) / c.count);
  }
}

TEST(TleGridTest, DisabledElementsKeepTheTemplateAndTheIndexRunsMeanMotionFastest) {
  const Sgp4Satellite templateTle = Parsed({});
  CustomFitSettings s;
  s.enabled = {1, 0, 1, 0, 0, 1};
  // The nines belong to disabled elements and must be ignored, otherwise the total would not be
  // 30.
  s.steps = {2, 9, 3, 9, 9, 5};
  s.reference = {51, 0, 0.1, 0, 0, 15};
  const TleGrid grid = BuildTleGrid(s, templateTle);
  EXPECT_EQ(grid.total, 2 * 3 * 5);
  EXPECT_EQ(grid.minimum[1], templateTle.ascendingNode);
  EXPECT_EQ(grid.count[1], 1);
  EXPECT_EQ(grid.step[1], 0.0);
  // Index 1 is the second mean motion; index 5 the second eccentricity; 15 the second
  // inclination.
  const auto first = DecodeGridIndex(grid, 0);
  const auto nextN = DecodeGridIndex(grid, 1);
  const auto nextE = DecodeGridIndex(grid, 5);
  const auto nextI = DecodeGridIndex(grid, 15);
  EXPECT_NEAR(nextN[5] - first[5], grid.step[5], 1e-15);
  EXPECT_NEAR(nextE[2] - first[2], grid.step[2], 1e-15);
  EXPECT_NEAR(nextI[0] - first[0], grid.step[0], 1e-15);
  // Encoding is mixed radix with mean motion as the lowest digit: 1 * 15 + 2 * 5 + 4 = 29, the
  // last point of the 30.
  EXPECT_EQ(EncodeGridIndex(grid, {1, 0, 2, 0, 0, 4}), 29u);
  const Sgp4Satellite point = WithGridElements(templateTle, DecodeGridIndex(grid, 29));
  // Whatever is not a grid element must come through from the template unchanged.
  EXPECT_EQ(point.epoch, templateTle.epoch);
  EXPECT_EQ(point.bstar, templateTle.bstar);
  EXPECT_EQ(point.catalogNumber, templateTle.catalogNumber);
  EXPECT_DOUBLE_EQ(point.meanMotion, grid.minimum[5] + 4 * grid.step[5]);
}

TEST(GridBestListTest, KeepsTheFiveSmallestInOrderWithEarlierTiesFirst) {
  std::array<GridBestEntry, 5> best{};
  // The first five offers fill the list as 10, 11, 20, 30, 50, with index 10 ahead of 11 at the
  // equal score 1. Score 4 then pushes out 50, score 0.5 goes to the front and pushes out 40, and
  // score 6 is turned away.
  const std::pair<double, std::uint64_t> offers[] = {{3, 30}, {1, 10}, {2, 20},  {1, 11},
                                                     {5, 50}, {4, 40}, {0.5, 5}, {6, 60}};
  for (auto [score, index] : offers) OfferToBestList(best, score, index);
  const std::uint64_t expected[] = {5, 10, 11, 20, 30};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(best[i].index, expected[i]) << i;
  EXPECT_EQ(best[0].score, 0.5);
}

// Settings whose grid holds the truth at value 1 of each enabled element (3 values each).
CustomFitSettings AroundTruth(const sat_test::TleFields& truth, std::array<bool, 6> enabled,
                              std::array<double, 6> ranges) {
  CustomFitSettings s = NothingEnabled();
  // Listed in the grid's element order, which the loop below relies on. The eccentricity field
  // holds the seven digits of a TLE with their decimal point implied, hence the factor.
  const double values[] = {truth.inclination, truth.node,        truth.eccentricity * 1e-7,
                           truth.argPerigee,  truth.meanAnomaly, truth.meanMotion};
  for (int e = 0; e < 6; ++e) {
    s.enabled[e] = enabled[e];
    s.range[e] = ranges[e];
    s.steps[e] = 3;
    // With a range of 0.3 the reference is truth + 0.05, the window starts at truth - 0.1 and the
    // step is 0.1, so the three values are truth - 0.1, truth and truth + 0.1. A plain reference
    // of the truth would put it between two grid points.
    s.reference[e] = values[e] + ranges[e] / 6;  // value 1 = reference - range/2 + range/3
  }
  return s;
}

// An orbit with the elements to search around it; ranges are in the settings' units and are 0 for
// elements that stay disabled.
struct KnownOrbit {
  const char* name;
  sat_test::TleFields truth;
  std::array<bool, 6> enabled;
  std::array<double, 6> ranges;
  int step;  // seconds between observations
};

// One orbit for each kind of SGP4 propagation: near-Earth, deep space with the half-day resonance,
// and deep space with the one-day resonance. Changing the mean motions, or the high eccentricity
// of the second, can drop a resonance from the test.
std::vector<KnownOrbit> KnownOrbits() {
  sat_test::TleFields molniya;
  molniya.catalog = 8195;
  molniya.inclination = 63.2;
  molniya.node = 120.0;
  // Seven implied decimals, so 0.7; SGP4 applies its half-day resonance terms only to orbits of
  // eccentricity 0.5 and above.
  molniya.eccentricity = 7000000;
  molniya.argPerigee = 280.0;
  molniya.meanAnomaly = 200.0;
  molniya.meanMotion = 2.00563;
  molniya.bstar = " 10000-3";
  sat_test::TleFields geo;
  geo.catalog = 28884;
  geo.inclination = 3.0;
  geo.node = 80.0;
  geo.eccentricity = 3000;
  geo.argPerigee = 90.0;
  geo.meanAnomaly = 180.0;
  geo.meanMotion = 1.00272;
  geo.bstar = " 00000-0";
  return {
      {"near earth", {}, {1, 1, 0, 0, 1, 0}, {0.3, 0.3, 0, 0, 0.3, 0}, 20},
      {"half-day resonance", molniya, {1, 0, 1, 0, 1, 0}, {0.3, 0, 0.003, 0, 0.3, 0}, 600},
      {"synchronous", geo, {1, 0, 0, 0, 1, 1}, {0.3, 0, 0, 0, 0.3, 0.0003}, 900},
  };
}

// With nothing enabled the grid is a single point, the template itself, so the search reduces to
// scoring the input.
TEST(GridFitTest, AllElementsDisabledScoreTheInputTle) {
  CpuRun cpu(3);
  const Sgp4Satellite sat = Parsed({});
  const ObservationSet set = Observe(sat, 6, 20, 0.002);
  ComputeDevice device(&cpu.choice);
  RecordingSink sink;
  ASSERT_TRUE(RunOn(device, sink, NothingEnabled(), set, sat));
  ASSERT_EQ(sink.results.size(), 1u);
  // Compared exactly, so the delivered RMSE has to be the scalar function's own figure, not one
  // that agrees within rounding.
  EXPECT_EQ(sink.results[0].first, TleRmsResidual({}, sat, set.observations, set.observers));
  EXPECT_GT(sink.results[0].first, 0.0);
  EXPECT_EQ(sink.results[0].second.meanMotion, sat.meanMotion);
  ASSERT_EQ(sink.progress.size(), 1u);
  EXPECT_EQ(sink.progress[0].percent, 0.0);  // the percent lags one sub-pass behind
  EXPECT_EQ(sink.timings.size(), 1u);
  EXPECT_TRUE(sink.errors.empty());
}

// Three enabled elements of three values make 27 points with the truth in the middle. The template
// is the truth too, so the disabled elements are already right and the best point has to reproduce
// the whole orbit.
TEST(GridFitTest, ThreeByThreeByThreeGridFindsTheTrueElements) {
  CpuRun cpu(4);
  for (const KnownOrbit& orbit : KnownOrbits()) {
    SCOPED_TRACE(orbit.name);
    const Sgp4Satellite truth = Parsed(orbit.truth);
    const ObservationSet set = Observe(truth, 8, orbit.step, 0.001);
    CustomFitSettings settings = AroundTruth(orbit.truth, orbit.enabled, orbit.ranges);
    ComputeDevice device(&cpu.choice);
    RecordingSink sink;
    ASSERT_TRUE(RunOn(device, sink, settings, set, truth));
    ASSERT_EQ(sink.results.size(), 1u);
    const auto& [rmse, result] = sink.results[0];
    // The truth does not score 0 but the RMSE left by the shifted right ascensions, so that is the
    // value to expect.
    EXPECT_NEAR(rmse, TleRmsResidual({}, truth, set.observations, set.observers), 1e-9);
    EXPECT_NEAR(result.inclination, truth.inclination, 1e-9);
    EXPECT_NEAR(result.ascendingNode, truth.ascendingNode, 1e-9);
    EXPECT_NEAR(result.eccentricity, truth.eccentricity, 1e-9);
    EXPECT_NEAR(result.meanAnomaly, truth.meanAnomaly, 1e-9);
    EXPECT_NEAR(result.meanMotion, truth.meanMotion, 1e-12);
  }
}

TEST(GridFitTest, MoreThanOneSubPassAndAnAbortAfterTheFirst) {
  CpuRun cpu(4);
  const Sgp4Satellite sat = Parsed({});
  CustomFitSettings settings = NothingEnabled();
  settings.enabled[4] = settings.enabled[5] = 1;
  // A sub-pass covers 2^24 points. 4096 * 4097 is 2^24 + 4096, just enough to need a second,
  // nearly empty one.
  settings.steps[4] = 4096;
  settings.steps[5] = 4097;  // 2^24 + 4096 points: two sub-passes
  settings.reference[5] = 15.0;
  const ObservationSet none;  // every point scores 0 and is passed over: a quick pass
  for (bool abort : {false, true}) {
    SCOPED_TRACE(abort ? "aborted" : "whole");
    ComputeDevice device(&cpu.choice);
    RecordingSink sink;
    sink.abortAfterProgress = abort;
    // An aborted search returns false although it reported progress and, as checked below, its
    // timing.
    EXPECT_EQ(RunOn(device, sink, settings, none, sat), !abort);
    ASSERT_EQ(sink.progress.size(), abort ? 1u : 2u);
    EXPECT_EQ(sink.progress[0].percent, 0.0);
    if (!abort) {
      // Progress shown with the second sub-pass counts the first as done: 2^24 of 2^24 + 4096
      // points, which is 4096/4097 or about 99.98 percent.
      EXPECT_NEAR(sink.progress[1].percent, 100.0 * 4096 / 4097, 1e-9);
    }
    EXPECT_TRUE(sink.results.empty());  // no point scored
    EXPECT_EQ(sink.timings.size(), 1u);
  }
}

// The rate in "... at [rate] points/s", or -1.
double PointsPerSecond(const std::string& line) {
  // Searches from the end and skips the five characters of the marker; atof then stops at the
  // closing bracket, so " at [250] points/s" gives 250. The -1 for a missing marker fails the
  // callers' check for a rate above 0.
  const std::size_t at = line.rfind(" at [");
  return at == std::string::npos ? -1 : std::atof(line.c_str() + at + 5);
}

TEST(GridFitTest, TheCostIsSaidBeforeTheSearchAndAgainAfterItsFirstSubPass) {
  CpuRun cpu(4);
  const Sgp4Satellite sat = Parsed({});
  const ObservationSet set = Observe(sat, 3, 20, 0.002);
  struct Case {
    const char* name;
    int anomalySteps, motionSteps;
    const char* grid;
    bool severalSubPasses;
  };
  const Case cases[] = {
      {"a few points", 3, 3, "Grid=[9] points in [1] sub-pass(es); estimated time=[", false},
      {"two sub-passes", 4096, 4097,
       "Grid=[1.678e+07] points in [2] sub-pass(es); estimated time=[", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CustomFitSettings settings = NothingEnabled();
    settings.enabled[4] = settings.enabled[5] = 1;
    settings.steps[4] = c.anomalySteps;
    settings.steps[5] = c.motionSteps;
    settings.reference[5] = 15.0;
    settings.range[4] = c.severalSubPasses ? 360 : 0.3;
    settings.range[5] = c.severalSubPasses ? 1 : 0.001;
    ComputeDevice device(&cpu.choice);
    RecordingSink sink;
    // Only the first rows of the big grid are scored: the search stops after its first sub-pass.
    sink.abortAfterProgress = c.severalSubPasses;
    // The returned flag is left unchecked because it differs by case: the large grid is aborted
    // and returns false.
    RunOn(device, sink, settings, c.severalSubPasses ? ObservationSet{} : set, sat);
    ASSERT_FALSE(sink.log.empty());
    EXPECT_TRUE(sink.log[0].starts_with(c.grid)) << sink.log[0];
    EXPECT_EQ(sink.progressBeforeLog[0], 0u);
    EXPECT_GT(PointsPerSecond(sink.log[0]), 0) << sink.log[0];
    // The second estimate appears only when more sub-passes are still to come; a grid of one
    // sub-pass has nothing left to predict.
    ASSERT_EQ(sink.log.size(), c.severalSubPasses ? 2u : 1u);
    if (c.severalSubPasses) {
      EXPECT_TRUE(sink.log[1].starts_with("Sub-pass 1 of [2] took [")) << sink.log[1];
      EXPECT_NE(sink.log[1].find("] sec; estimated time=["), std::string::npos) << sink.log[1];
      // The measured estimate is logged before the first progress report, so it is there even when
      // the user aborts at that report.
      EXPECT_EQ(sink.progressBeforeLog[1], 0u);
    }
  }
}

TEST(GridFitTest, AGridBeyondTheSubPassCounterIsRefused) {
  const Sgp4Satellite sat = Parsed({});
  CustomFitSettings settings;
  // All six elements are enabled by default, and 1e30 points do not fit a 64-bit count, so the
  // builder answers -1 instead of a wrapped number.
  settings.steps = {100000, 100000, 100000, 100000, 100000, 100000};  // 1e30 points
  EXPECT_EQ(BuildTleGrid(settings, sat).total, -1);
  // This total does fit 64 bits, but at 2^24 points each it needs 2^31 sub-passes, one more than a
  // signed 32-bit counter can hold. The limit is therefore enforced by the search, not by the grid
  // builder.
  settings.steps = {1 << 20, 1 << 20, 1 << 15, 1, 1, 1};  // 2^55: 2^31 sub-passes
  settings.enabled = {1, 1, 1, 0, 0, 0};
  EXPECT_EQ(BuildTleGrid(settings, sat).total, std::int64_t{1} << 55);
  ComputeDevice device(nullptr);
  RecordingSink sink;
  EXPECT_FALSE(RunOn(device, sink, settings, Observe(sat, 2, 20, 0), sat));
  EXPECT_EQ(sink.errors, std::vector<std::string>{"GridFit: the grid holds too many points."});
  EXPECT_TRUE(sink.progress.empty());
  // Even a refused grid delivers its timing once, so a sink can count on it here.
  EXPECT_EQ(sink.timings.size(), 1u);
}

TEST(CustomGridFitTest, ObservationCountsOutsideOneTo99AreRefused) {
  const Sgp4Satellite sat = Parsed({});
  // Exactly one observation more than the limit; the cases take the first 0 or all 100 of them.
  const ObservationSet many = Observe(sat, 100, 1, 0);
  struct Case {
    std::size_t count;
    const char* text;
  };
  for (const Case& c : {Case{0, "Please provide at least one observation"},
                        Case{100, "Please provide not more than 99 observations"}}) {
    RecordingSink sink;
    CustomGridFitInputs in;
    in.observations = std::span(many.observations).first(c.count);
    in.observerPositions = std::span(many.observers).first(c.count);
    in.syncedTle = sat;
    EXPECT_FALSE(RunCustomGridFit(nullptr, sink, in));
    // The refusal arrives as an ordinary log line, not through ReportError, and it is the only
    // line: the search never starts.
    EXPECT_EQ(sink.log, std::vector<std::string>{c.text});
    EXPECT_TRUE(sink.timings.empty());
  }
}

TEST(CustomGridFitTest, LogsTheInputBestAndPreviousRmse) {
  const Sgp4Satellite sat = Parsed({});
  const ObservationSet set = Observe(sat, 4, 20, 0.003);
  RecordingSink sink;
  // The last two numbers are the best and the previous RMSE, in that order, as the log lines below
  // show.
  CustomGridFitInputs in{set.observations, set.observers, NothingEnabled(), sat, 0.25, 0.5};
  const std::optional<double> input = RunCustomGridFit(nullptr, sink, in);
  ASSERT_TRUE(input);
  // A right ascension error of 0.003 degrees covers 0.003 * cos(dec) on the sky. The tolerance
  // allows for the declination changing over the minute between the first and last observation.
  EXPECT_NEAR(*input, 0.003 * std::cos(set.observations[0].dec * kDegree), 3e-4);
  ASSERT_EQ(sink.log.size(), 4u);
  EXPECT_EQ(sink.log[0], PrintfText("      RMSE of Input TLE=[%f]", *input));
  EXPECT_EQ(sink.log[1], "    RMSE of best result=[0.250000]");
  EXPECT_EQ(sink.log[2], "RMSE of Previous Search=[0.500000]");
  // The search's own cost line has to follow the three RMSE lines, which are logged before it
  // starts.
  EXPECT_TRUE(sink.log[3].starts_with("Grid=[1] points in [1] sub-pass(es); estimated time=["))
      << sink.log[3];
  ASSERT_EQ(sink.results.size(), 1u);
  EXPECT_EQ(sink.results[0].first, *input);
}

// Elements of the default test set, in the grid's order and units, changed where given.
std::array<double, kGridElementCount> Elements(const Sgp4Satellite& sat,
                                               std::array<double, kGridElementCount> change = {}) {
  // Changes are given in degrees and revolutions per day and converted to the satellite's units;
  // those left out are 0, so Elements(sat) is the set unchanged.
  return {sat.inclination + change[0] * kDegree, sat.ascendingNode + change[1] * kDegree,
          sat.eccentricity + change[2],          sat.argPerigee + change[3] * kDegree,
          sat.meanAnomaly + change[4] * kDegree, sat.meanMotion + change[5] * kRevsPerDay};
}

// How far the vector lanes' RMSE may be from the scalar one, times 1 + the RMSE in degrees:
// their sines, cosines and arc tangents differ from the library's in the last place or two.
constexpr double kLaneTolerance = 1e-12;

// Each lane scores its own element set as TleRmsResidual does; deep-space lanes are left to it.
TEST(GridFitLanesTest, EachLaneScoresItsOwnElementSet) {
  if (!GridLanesSupported()) GTEST_SKIP() << "no AVX2 and FMA";
  const Sgp4Satellite sat = Parsed({});
  const ObservationSet set = Observe(sat, 7, 20, 0.001);  // pairs and one alone
  const std::vector<PrecessionMatrix> frames = ObservationFrames(set.observations);
  const std::vector<GridLaneObservation> lanes =
      GridLaneObservations(sat, set.observations, set.observers, frames);
  // Both masks use bit k for lane k and so read from the right: 0b1101 leaves out lane 1, the
  // second set listed.
  struct Case {
    const char* name;
    GridLaneValues values;
    unsigned scored;
    unsigned failed;  // lanes whose propagation fails: RMSE 100000
  };
  // A failed propagation and an unscored lane are different things. The first lane of the third
  // case is scored and carries the failure RMSE, whereas its last lane, with a negative mean
  // motion, is left to the scalar function. One such lane must not disturb its three neighbours.
  const Case cases[] = {
      {"four near-Earth sets",
       {Elements(sat), Elements(sat, {0.1, 0.2}), Elements(sat, {0, 0, 0.01, 10}),
        Elements(sat, {0, 0, 0, 0, 1, 0.002})},
       0b1111,
       0},
      {"drag of a low perigee, simplified and below 156 and 98 km",
       {Elements(sat, {0, 0, 0, 0, 0, 0.6}), Elements(sat, {0, 0, 0.004, 0, 0, 0.7}),
        Elements(sat, {0, 0, 0.012, 0, 0, 0.7}), Elements(sat, {0, 0, 0.025, 0, 0, 0.7})},
       0b1111,
       0},
      {"a lane whose propagation fails, one with a negative mean motion",
       {Elements(sat, {0, 0, 0.98}), Elements(sat), Elements(sat, {0, 0, 0.5, 0, 0, 0.6}),
        Elements(sat, {0, 0, 0, 0, 0, -20})},
       0b0111,
       0b0001},
      {"a deep-space lane",
       {Elements(sat), Elements(sat, {0, 0, 0, 0, 0, -13.7}), Elements(sat, {1}),
        Elements(sat, {0, 1})},
       0b1101,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<double, kGridLanes> rms{};
    EXPECT_EQ(GridRmsFourLanes(sat, c.values, lanes, rms), c.scored);
    for (int lane = 0; lane < kGridLanes; ++lane) {
      // An unscored lane promises nothing about its rms entry, so it is not compared.
      if (!(c.scored >> lane & 1u)) continue;
      SCOPED_TRACE(lane);
      const double scalar = TleRmsResidual({}, WithGridElements(sat, c.values[lane]),
                                           set.observations, set.observers, frames);
      // The failure value is an exact marker, so equality is the right test for it.
      EXPECT_EQ(scalar == kFailedTleRms, (c.failed >> lane & 1u) != 0);
      // The tolerance grows with the score: about 1e-12 for a good fit and about 1e-7 at the
      // failure RMSE of 100000.
      EXPECT_NEAR(rms[lane], scalar, kLaneTolerance * (1 + scalar));
    }
  }
}

// One point at a time and four lanes at a time score every slot of a grid alike, on three
// threads, and choose the same best points.
TEST(GridFitLanesTest, FourLanesScoreEverySlotAsOnePointAtATime) {
  if (!GridLanesSupported()) GTEST_SKIP() << "no AVX2 and FMA";
  const sat_test::TleFields fields;
  const Sgp4Satellite sat = Parsed(fields);
  const ObservationSet set = Observe(sat, 8, 20, 0.001);
  const std::vector<PrecessionMatrix> frames = ObservationFrames(set.observations);
  struct Case {
    const char* name;
    std::array<double, 6> reference, range;
    std::array<std::int32_t, 6> steps;
  };
  const std::array<double, 6> truth = {fields.inclination,         fields.node,
                                       fields.eccentricity * 1e-7, fields.argPerigee,
                                       fields.meanAnomaly,         fields.meanMotion};
  // The step counts multiply to 2025, 3360, 1656 and 1008 points. Mean motion, the fastest
  // element, has 5, 23 or 9 values, none a multiple of four. The third window runs from 6.2 to 6.6
  // revolutions per day, on both sides of the 225-minute period (6.4 per day) where SGP4 turns to
  // deep space, so near-Earth and deep-space points lie side by side.
  const Case cases[] = {
      {"around the truth", truth, {0.2, 0.2, 0.0004, 2, 0.3, 0.002}, {3, 3, 3, 3, 5, 5}},
      {"eccentricities up to 0.98", truth, {1, 1, 0.98, 360, 360, 1}, {2, 2, 14, 3, 4, 5}},
      {"mean motions across the deep-space period",
       {fields.inclination, fields.node, 0.01, fields.argPerigee, fields.meanAnomaly, 6.4},
       {1, 1, 0.02, 90, 90, 0.4},
       {2, 2, 2, 3, 3, 23}},
      {"low perigees",
       {fields.inclination, fields.node, 0.01, 0, 0, 16.2},
       {1, 1, 0.02, 360, 360, 0.8},
       {1, 1, 7, 4, 4, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CustomFitSettings settings;
    settings.reference = c.reference;
    settings.range = c.range;
    settings.steps = c.steps;
    const TleGrid grid = BuildTleGrid(settings, sat);
    // The score arrays have kGridColumns slots; a larger grid could not fit, and the count of
    // scored points at the end would fall short.
    ASSERT_LE(grid.total, std::int64_t{kGridColumns});
    std::array<std::array<GridBestEntry, kGridBestCount>, 2> best{};
    std::array<std::vector<double>, 2> scores;
    std::array<std::vector<std::uint64_t>, 2> indices;
    for (GridEvaluation evaluation : {GridEvaluation::kOnePoint, GridEvaluation::kFourLanes}) {
      // The enumerator itself is the array index, so the two values must be 0 and 1.
      const auto e = static_cast<std::size_t>(evaluation);
      // An RMSE is never negative, so -1 marks a slot that no worker has written.
      scores[e].assign(kGridColumns, -1.0);
      indices[e].assign(kGridColumns, 0);
      // The three workers run one after another on the test's own thread; together they must fill
      // the slots, each taking the share of its thread number.
      for (int thread = 0; thread < 3; ++thread)
        GridFitWorker(sat, set.observations, set.observers, frames, grid, 0, 1, scores[e],
                      indices[e], 3, thread, {}, evaluation);
      // Offers are made in slot order for both evaluations, so equal scores are settled alike.
      for (std::size_t slot = 0; slot < kGridColumns; ++slot)
        if (scores[e][slot] >= 0) OfferToBestList(best[e], scores[e][slot], indices[e][slot]);
    }
    int scored = 0;
    for (std::size_t slot = 0; slot < kGridColumns; ++slot) {
      ASSERT_EQ(indices[0][slot], indices[1][slot]) << slot;
      // For a slot the scalar pass left at -1 the tolerance is 1e-12 * (1 - 1) = 0, so the lanes
      // must have left it at exactly -1 as well.
      ASSERT_NEAR(scores[1][slot], scores[0][slot], kLaneTolerance * (1 + scores[0][slot])) << slot;
      scored += scores[0][slot] >= 0;
    }
    EXPECT_EQ(scored, grid.total);
    // Only the indices are compared, since the scores may differ in their last digits.
    for (int i = 0; i < kGridBestCount; ++i) EXPECT_EQ(best[1][i].index, best[0][i].index) << i;
  }
}

// The device and the processor score the same grid alike.
TEST(GridFitDeviceTest, ThreeByThreeByThreeGridMatchesTheProcessor) {
  DeviceTestContext context;
  VARNU_SKIP_WITHOUT_OPENCL(context);
  for (const KnownOrbit& orbit : KnownOrbits()) {
    SCOPED_TRACE(orbit.name);
    const Sgp4Satellite truth = Parsed(orbit.truth);
    const ObservationSet set = Observe(truth, 8, orbit.step, 0.001);
    const CustomFitSettings settings = AroundTruth(orbit.truth, orbit.enabled, orbit.ranges);
    ComputeDevice gpu(&context.owner());
    RecordingSink onDevice;
    ASSERT_TRUE(RunOn(gpu, onDevice, settings, set, truth))
        << ::testing::PrintToString(onDevice.errors);
    ComputeDevice cpu(nullptr);
    RecordingSink onCpu;
    ASSERT_TRUE(RunOn(cpu, onCpu, settings, set, truth));
    ASSERT_EQ(onDevice.results.size(), 1u);
    ASSERT_EQ(onCpu.results.size(), 1u);
    // The tolerance is relative because device and processor arithmetic may round differently.
    EXPECT_NEAR(onDevice.results[0].first, onCpu.results[0].first, 1e-9 * onCpu.results[0].first);
    const Sgp4Satellite& a = onDevice.results[0].second;
    const Sgp4Satellite& b = onCpu.results[0].second;
    // The elements are compared exactly: the same index decoded from the same grid gives the same
    // bits, so a difference means that another point was chosen.
    EXPECT_EQ(a.inclination, b.inclination);
    EXPECT_EQ(a.ascendingNode, b.ascendingNode);
    EXPECT_EQ(a.eccentricity, b.eccentricity);
    EXPECT_EQ(a.meanAnomaly, b.meanAnomaly);
    EXPECT_EQ(a.meanMotion, b.meanMotion);
  }
}

TEST(GridFitDeviceTest, AllElementsDisabledScoreTheInputTleAndAMissingKernelIsReported) {
  DeviceTestContext context;
  VARNU_SKIP_WITHOUT_OPENCL(context);
  const Sgp4Satellite sat = Parsed({});
  const ObservationSet set = Observe(sat, 6, 20, 0.002);
  ComputeDevice device(&context.owner());
  RecordingSink sink;
  ASSERT_TRUE(RunOn(device, sink, NothingEnabled(), set, sat));
  ASSERT_EQ(sink.results.size(), 1u);
  EXPECT_NEAR(sink.results[0].first, TleRmsResidual({}, sat, set.observations, set.observers),
              1e-12);

  // Reuses the device that RunOn has already initialised. The check below matters because a search
  // in processor mode would not need the kernel file.
  GridFit fitter(device);
  ASSERT_FALSE(fitter.CpuMode());
  RecordingSink missing;
  CustomFitSettings settings = NothingEnabled();
  Sgp4Satellite result = sat;
  EXPECT_FALSE(fitter.Run(missing, settings, set.observations, set.observers, sat, result,
                          GridFitKernelPath() + ".absent"));
  EXPECT_EQ(missing.errors, std::vector<std::string>{"Failed to load kernel from file."});
  // Unlike a refused grid, a kernel that cannot be loaded ends the run without a timing.
  EXPECT_TRUE(missing.timings.empty());
}

}  // namespace
