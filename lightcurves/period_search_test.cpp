#include "lightcurves/period_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <future>
#include <random>
#include <sstream>

#include "foundation/printf_text.h"
#include "tests/python_oracle.h"
#include "tests/test_support.h"

namespace {

TEST(PeriodSearchTest, TimeUnitsAndDecimals) {
  EXPECT_EQ(ConvertTimeUnit(12, 2, 0), 43200);
  EXPECT_EQ(ConvertTimeUnit(12, 2, 7), 0);
  EXPECT_EQ(ConvertTimeUnit(12, 6, 2), 0);
  EXPECT_NEAR(ConvertTimeUnit(1, 5, 3), 365.2422, 1e-9);
  EXPECT_NEAR(ConvertTimeUnit(14, 3, 4), 2.0, 1e-12);
  const struct {
    double x;
    int decimals;
  } cases[] = {{0.5, 1}, {1.0, 0}, {0.0001, 4}, {0.009999, 2}, {1e-9, 8}, {NAN, 8}};
  for (const auto& c : cases) EXPECT_EQ(DecimalsForValue(c.x), c.decimals) << c.x;
  EXPECT_EQ(GetTimeUnitName(2), "hours");
  EXPECT_EQ(GetTimeUnitName(6), "<unknown time unit>");
}

TEST(PeriodSearchTest, PeriodTextTakesTheStepWhenTheUncertaintyIsSmaller) {
  // A step of 0.0005 hours: four decimals.
  EXPECT_EQ(PeriodText(5.1234 / 24, 0.0021 / 24, 0.0005, 2, 2), "Period: 5.1234±0.0021 hours");
  EXPECT_EQ(PeriodText(5.1234 / 24, 0.0001 / 24, 0.0005, 2, 2), "Period: 5.1234±0.0005 hours");
  // The step typed in hours, shown in minutes.
  EXPECT_EQ(PeriodText(5.1234 / 24, 0.0, 0.0005, 2, 1), "Period: 307.40±0.03 minutes");
}

LightcurvePointList Line(int n) {
  LightcurvePointList points;
  for (int i = 0; i < n; ++i) {
    LightcurvePoint p;
    p.time = 2458786.5 + i * 0.01;
    p.magnitude = 14.0 + 0.3 * std::sin(i * 0.7);
    points.push_back(p);
  }
  return points;
}

TEST(PeriodSearchTest, JobsSplitTheRangeAndTheTrials) {
  const struct {
    int steps, jobs;
    std::size_t trials;
    bool reaches100;
  } cases[] = {{8000, 4, 8000, true}, {10, 3, 9, false}, {2, 3, 0, false}, {0, 1, 0, false}};
  for (const auto& c : cases) {
    PeriodSearchRequest r;
    r.points = Line(12);
    r.start = 0.1;
    r.stop = 0.5;
    r.steps = c.steps;
    r.jobs = c.jobs;
    r.order = 2;
    r.epoch = r.points.front().time;
    std::atomic<int> highest{0}, done{0};
    PeriodSearchRun run(
        std::move(r), [&](int p) { highest = std::max(highest.load(), p); }, [&] { ++done; });
    run.Wait();
    EXPECT_EQ(done, 1) << c.steps;
    const LightcurvePointList trials = run.MergedResults();
    ASSERT_EQ(trials.size(), c.trials) << c.steps;
    EXPECT_EQ(highest == 100, c.reaches100) << c.steps;
    for (std::size_t i = 1; i < trials.size(); ++i) ASSERT_LT(trials[i - 1].time, trials[i].time);
    if (c.steps != 8000) continue;
    EXPECT_DOUBLE_EQ(trials[2000].time, 0.1 + 0.4 / 4);
    EXPECT_NEAR(trials.back().time, 0.5 - 0.4 / 8000, 1e-12);
    // Each trial is the fit at its period.
    const LightcurvePointList points = Line(12);
    const TrialFit fit = EvaluateFourierTrial(trials[123].time, 0, points, points[0].time, 1000, 2);
    EXPECT_DOUBLE_EQ(trials[123].magnitude, fit.rmse * 100);
    EXPECT_DOUBLE_EQ(trials[123].phaseAngle, fit.amplitude);
  }
}

TEST(PeriodSearchTest, ClosingARunningSearchStopsAndJoinsItsWorkers) {
  PeriodSearchRequest r;
  r.points = Line(200);
  r.start = 0.1;
  r.stop = 1.0;
  r.steps = 4'000'000;
  r.jobs = 4;
  r.epoch = r.points.front().time;
  std::promise<void> started;
  std::atomic<bool> first{true}, closing{false};
  std::atomic<int> done{0};
  std::atomic<int> highest{0};
  LightcurvePointList trials;
  {
    PeriodSearchRun run(
        std::move(r),
        [&](int percent) {
          highest = percent;
          if (!first.exchange(false)) return;
          started.set_value();
          // Holds this worker until the window is closing.
          while (!closing) std::this_thread::yield();
        },
        [&] { ++done; });
    started.get_future().wait();
    closing = true;
  }
  // Every job ended and the last one reported before the run was gone, long before the end of
  // the range.
  EXPECT_EQ(done, 1);
  EXPECT_LT(highest, 90);
}

LightcurvePointList Trials(std::vector<double> periods, std::vector<double> values,
                           std::vector<double> amplitudes = {}) {
  LightcurvePointList trials;
  for (std::size_t i = 0; i < periods.size(); ++i) {
    LightcurvePoint t;
    t.time = periods[i];
    t.magnitude = values[i];
    t.phaseAngle = amplitudes.empty() ? 0.3 : amplitudes[i];
    trials.push_back(t);
  }
  return trials;
}

TEST(PeriodSearchTest, CandidatesAreTheTurningPoints) {
  // A plateau between a fall and a rise turns at its last trial.
  PeriodSolution s =
      FindCandidatePeriods(Trials({1, 2, 3, 4, 5, 6}, {5, 3, 3, 3, 4, 2}), 100, 1, 4);
  ASSERT_EQ(s.candidates.size(), 2u);
  EXPECT_EQ(s.period, 4);
  EXPECT_EQ(s.candidates[0].period, 4);
  EXPECT_EQ(s.candidates[1].period, 5);  // the maximum after the minimum
  EXPECT_EQ(s.candidates[1].factorY, 4.0 / 3.0);
  EXPECT_EQ(s.candidates[1].factorX, 5.0 / 4.0);
  // Equal lowest values: the shorter period wins.
  s = FindCandidatePeriods(Trials({1, 2, 3, 4, 5}, {5, 2, 4, 2, 5}), 100, 1, 4);
  EXPECT_EQ(s.period, 2);
  EXPECT_EQ(s.rmse, 2);
  // Amplitude thresholding drops a minimum of 0.04 mag.
  s = FindCandidatePeriods(
      Trials({1, 2, 3, 4, 5, 6, 7}, {5, 2, 4, 3, 5, 4, 6}, {0.3, 0.04, 0.3, 0.3, 0.3, 0.3, 0.3}),
      100, 1, 4, AmplitudeLimits{0.05, 3.0});
  EXPECT_EQ(s.period, 4);
  for (const auto& c : s.candidates) EXPECT_NE(c.period, 2);
  // Monotonic: nothing.
  s = FindCandidatePeriods(Trials({1, 2, 3}, {3, 2, 1}), 100, 1, 4);
  EXPECT_EQ(s.period, 0);
  EXPECT_TRUE(s.candidates.empty());
  // 350 turning points keep the 200 lowest.
  std::vector<double> p, v;
  for (int i = 0; i < 351; ++i) {
    p.push_back(i);
    v.push_back(i % 2 ? 10.0 + i : 1000.0 - i);
  }
  s = FindCandidatePeriods(Trials(p, v), 100, 1, 4);
  ASSERT_EQ(s.candidates.size(), 200u);
  for (std::size_t i = 1; i < 200; ++i) EXPECT_LE(s.candidates[i - 1].rmse, s.candidates[i].rmse);
  EXPECT_EQ(s.period, 1);
}

TEST(PeriodSearchTest, UncertaintyFromTheSideClosestToTheThreshold) {
  // 100 points over 1 day at order 4: T = v^2 (1 + 1 / 90).
  const struct {
    const char* name;
    std::vector<double> periods, values;
    double uncertainty;
  } cases[] = {
      {"left closer", {1, 2, 3, 4, 5.5, 7, 8}, {2.5, 2.1, 2.02, 2.0, 2.03, 2.3, 2.6}, 1.0},
      {"right closer", {1, 2, 3, 4, 5.5, 7, 8}, {2.5, 2.1, 2.05, 2.0, 2.01, 2.3, 2.6}, 1.5},
      {"left forgets at a turn", {1, 2, 3, 4, 5, 6, 7}, {2.5, 2.02, 2.2, 2.1, 2.0, 2.5, 3.0}, 1.0},
      {"right ends at the next turn", {1, 2, 3, 4, 5}, {3, 2.0, 2.5, 2.3, 2.02}, 0.0},
      {"none within 10 percent", {1, 2, 3, 4, 5}, {4, 3, 2, 3, 4}, 0.0},
  };
  for (const auto& c : cases) {
    const PeriodSolution s = FindCandidatePeriods(Trials(c.periods, c.values), 100, 1.0, 4);
    EXPECT_DOUBLE_EQ(s.uncertainty, c.uncertainty) << c.name;
  }
}

// A double-peaked asteroid lightcurve of order 4 over nights of 7 hours with gaps and noise.
struct Synthetic {
  double periodHours;
  double amplitude;
  double noise;
  int nights;
};

LightcurvePointList MakeLightcurve(const Synthetic& s, unsigned seed) {
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0.0, s.noise);
  std::uniform_real_distribution<double> jitter(0.0, 1.0);
  const double a = s.amplitude / 2;
  const double c[4] = {0.15 * a, 0.95 * a, 0.12 * a, 0.1 * a},
               d[4] = {0.05 * a, 0.2 * a, 0.08 * a, 0.06 * a};
  const double p = s.periodHours / 24.0;
  LightcurvePointList points;
  for (int night = 0; night < s.nights; ++night) {
    // Each night starts a little later; a cloud gap leaves out a stretch in its middle.
    const double begin = 2458786.6 + night * 1.0 + 0.013 * night;
    for (double t = begin; t < begin + 7.0 / 24; t += (3.5 + jitter(random)) / 1440.0) {
      if (t > begin + 3.0 / 24 && t < begin + 3.8 / 24) continue;
      const double phase = (t - 2458786.6) / p;
      double m = 14.5;
      for (int k = 1; k <= 4; ++k)
        m += c[k - 1] * std::cos(2 * M_PI * k * phase) + d[k - 1] * std::sin(2 * M_PI * k * phase);
      LightcurvePoint point;
      point.time = t;
      point.magnitude = m + noise(random);
      points.push_back(point);
    }
  }
  return points;
}

std::vector<double> AstropyPeaks(const std::vector<LightcurvePointList>& curves,
                                 const std::vector<LightcurvePointList>& trials) {
  varnu::test::TempDir dir;
  std::vector<std::string> args;
  for (std::size_t k = 0; k < curves.size(); ++k) {
    const std::string data = (dir.path() / ("curve" + std::to_string(k))).string();
    const std::string grid = (dir.path() / ("grid" + std::to_string(k))).string();
    std::ofstream out(data), g(grid);
    out.precision(17);
    g.precision(17);
    for (const LightcurvePoint& p : curves[k])
      out << p.time - curves[k].front().time << ' ' << p.magnitude << '\n';
    for (const LightcurvePoint& t : trials[k]) g << t.time << '\n';
    args.push_back(data);
    args.push_back(grid);
  }
  const auto output = varnu::test::PythonOutput(
      "import numpy as np\nfrom astropy.timeseries import LombScargle", R"(
import sys
for data, grid in zip(sys.argv[1::2], sys.argv[2::2]):
    d = np.loadtxt(data)
    periods = np.loadtxt(grid)
    power = LombScargle(d[:, 0], d[:, 1], nterms=4).power(1.0 / periods, method='chi2')
    print('%.17g' % periods[np.argmax(power)])
)",
      args);
  std::vector<double> peaks;
  if (!output) return peaks;
  std::istringstream in(*output);
  for (double v; in >> v;) peaks.push_back(v);
  return peaks;
}

TEST(PeriodSearchTest, FindsThePeriodOfDoublePeakedLightcurvesAsAstropyDoes) {
  const Synthetic cases[] = {
      {2.0, 0.1, 0.01, 2}, {5.1234, 0.3, 0.03, 3}, {11.7, 0.45, 0.02, 3}, {30.0, 0.6, 0.05, 4}};
  std::vector<LightcurvePointList> curves, trials;
  std::vector<PeriodSolution> solutions;
  std::vector<double> steps;
  unsigned seed = 17;
  for (const Synthetic& c : cases) {
    PeriodSearchRequest r;
    r.points = MakeLightcurve(c, seed++);
    // From below half the period to beyond its double.
    r.start = 0.4 * c.periodHours / 24;
    r.stop = 2.4 * c.periodHours / 24;
    r.steps = 16000;
    r.jobs = 8;
    r.order = 4;
    r.epoch = r.points.front().time;
    const double span = r.points.back().time - r.points.front().time;
    const std::size_t n = r.points.size();
    curves.push_back(r.points);
    steps.push_back((r.stop - r.start) / r.steps);
    PeriodSearchRun run(std::move(r), nullptr, nullptr);
    run.Wait();
    trials.push_back(run.MergedResults());
    solutions.push_back(FindCandidatePeriods(trials.back(), n, span, 4));
  }
  const std::vector<double> astropy = AstropyPeaks(curves, trials);
  if (astropy.empty()) GTEST_SKIP() << "python3 with astropy is not installed";
  ASSERT_EQ(astropy.size(), std::size(cases));
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const double truth = cases[k].periodHours / 24;
    const PeriodSolution& s = solutions[k];
    // The error the period text shows: the uncertainty, or the step when that is larger.
    const double error = std::max(s.uncertainty, steps[k]);
    SCOPED_TRACE(PrintfText("P %.4f h: found %.6f h, uncertainty %.6f h, step %.6f h",
                            cases[k].periodHours, s.period * 24, s.uncertainty * 24,
                            steps[k] * 24));
    EXPECT_GT(s.uncertainty, 0.0);
    // Both lie on the trial grid, so a distance of whole steps may equal the error.
    const double limit = error * (1 + 1e-9);
    EXPECT_LE(std::abs(s.period - truth), limit);
    EXPECT_LE(std::abs(s.period - astropy[k]), limit) << astropy[k] * 24;
    EXPECT_NEAR(s.candidates.front().period, s.period, 0);
  }
}

TEST(PeriodSearchTest, BinnedMedianTrialFollowsAFoldedCurve) {
  // A square-wave lightcurve of period 0.3 d: at the true period the binned median leaves only
  // the noise, at another period much more.
  LightcurvePointList points;
  std::mt19937 random(5);
  std::normal_distribution<double> noise(0.0, 0.01);
  for (int i = 0; i < 600; ++i) {
    LightcurvePoint p;
    p.time = 2458786.5 + i * 0.0031;
    const double phase = std::fmod((p.time - 2458786.5) / 0.3, 1.0);
    p.magnitude = 14.0 + (phase < 0.5 ? 0.0 : 0.4) + noise(random);
    points.push_back(p);
  }
  const TrialFit atTruth = EvaluateBinnedMedianTrial(0.3, 0, points, 2458786.5, 1000, 8);
  const TrialFit away = EvaluateBinnedMedianTrial(0.37, 0, points, 2458786.5, 1000, 8);
  EXPECT_LT(atTruth.rmse, 0.1);
  EXPECT_GT(away.rmse, 2 * atTruth.rmse);
  EXPECT_NEAR(atTruth.amplitude, 0.4, 0.15);
  LightcurvePointList curve =
      SampleModelCurve(kModelBinnedMedian, 100, 0.3, 0, points, 2458786.5, 8);
  ASSERT_EQ(curve.size(), 100u);
  EXPECT_EQ(curve[50].time, 0.5);
  ApplyModel(kModelFourier, 0.3, 0, points, 2458786.5, 8);
  EXPECT_NEAR(points[10].curveValue, 14.0, 0.1);
  EXPECT_TRUE(SampleModelCurve(kModelFourier, 10, 0.0, 0, points, 0, 4).empty());
}

// Three sets whose zero points differ: the Fourier model gives each its own constant, so the fit
// at the true period leaves only the noise and returns the offsets that were drawn.
TEST(PeriodSearchTest, EachSetHasItsOwnZeroPoint) {
  constexpr double kPeriod = 0.3, kOffsets[] = {0.0, 0.3, -0.2};
  PhotoSet sets[3];
  for (int k = 0; k < 3; ++k) sets[k].setId = k + 1;
  LightcurvePointList points;
  std::mt19937 random(9);
  std::normal_distribution<double> noise(0.0, 0.005);
  for (int night = 0; night < 3; ++night)
    for (int i = 0; i < 60; ++i) {
      LightcurvePoint p;
      p.time = 2458786.5 + 2.0 * night + i * 0.004;
      p.magnitude = 14.0 + kOffsets[night] +
                    0.2 * std::cos(4 * M_PI * (p.time - 2458786.5) / kPeriod) + noise(random);
      p.set = &sets[night];
      points.push_back(p);
    }
  const double epoch = points.front().time;
  const TrialFit fit = EvaluateFourierTrial(kPeriod, 0, points, epoch, 1000, 4);
  EXPECT_LT(fit.rmse, 0.007);
  EXPECT_NEAR(fit.amplitude, 0.4, 0.02);
  const std::vector<double> offsets =
      FitZeroPointOffsets(kModelFourier, kPeriod, 0, points, epoch, 4);
  ASSERT_EQ(offsets.size(), 3u);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(offsets[k], kOffsets[k], 0.005) << k;
  EXPECT_EQ(ZeroPointText(points, std::vector<double>{0, 0.3, -0.2}),
            "Zero points: 1: +0.000  2: +0.300  3: -0.200");
  ApplyModel(kModelFourier, kPeriod, 0, points, epoch, 4);
  for (std::size_t i = 0; i < points.size(); i += 37)
    EXPECT_NEAR(points[i].curveValue, points[i].magnitude, 0.02) << i;

  // One set, or the binned median: one zero point, nothing to show.
  for (LightcurvePoint& p : points) p.set = &sets[0];
  EXPECT_TRUE(ZeroPointGroups(points).empty());
  EXPECT_TRUE(FitZeroPointOffsets(kModelFourier, kPeriod, 0, points, epoch, 4).empty());
  EXPECT_TRUE(ZeroPointText(points, {}).empty());
  points.back().set = &sets[2];
  EXPECT_TRUE(FitZeroPointOffsets(kModelBinnedMedian, kPeriod, 0, points, epoch, 4).empty());
}

// Eight nights of 60 points, 0.005 d apart, searched from 0.1 to 1 d at order 4.
template <class Shape>
PeriodSolution SearchEightNights(Shape magnitudeAtPhase, double period) {
  std::mt19937 random(3);
  std::normal_distribution<double> noise(0.0, 0.01);
  PeriodSearchRequest r;
  for (int night = 0; night < 8; ++night)
    for (int i = 0; i < 60; ++i) {
      LightcurvePoint p;
      p.time = 2458786.6 + night + i * 0.005;
      p.magnitude = 12.0 + magnitudeAtPhase((p.time - 2458786.6) / period) + noise(random);
      r.points.push_back(p);
    }
  r.start = 0.1;
  r.stop = 1.0;
  r.steps = 9000;
  r.epoch = r.points.front().time;
  const std::size_t n = r.points.size();
  const double span = r.points.back().time - r.points.front().time;
  PeriodSearchRun run(std::move(r), nullptr, nullptr);
  run.Wait();
  return FindCandidatePeriods(run.MergedResults(), n, span, 4);
}

// A sinusoidal variable searched at order 4 is best fitted at twice its period, whose second
// harmonic is the variation itself; the candidate at the true period, half the best and as
// good within the threshold, is marked. With third and fourth harmonics, beyond twice the
// period at this order, the best is the period, half of it fits far worse, nothing is marked.
TEST(PeriodSearchTest, MarksTheTruePeriodOfASinusoidAtHalfTheBest) {
  constexpr double kPeriod = 0.4;
  const PeriodSolution sine =
      SearchEightNights([](double phase) { return 0.2 * std::sin(2 * M_PI * phase); }, kPeriod);
  EXPECT_NEAR(sine.period, 2 * kPeriod, 0.002);
  auto isMarked = [](const PeriodCandidate& c) { return c.halfOfBest; };
  const auto marked = std::ranges::find_if(sine.candidates, isMarked);
  ASSERT_NE(marked, sine.candidates.end());
  EXPECT_NEAR(marked->period, kPeriod, 0.001);
  EXPECT_EQ(std::ranges::count_if(sine.candidates, isMarked), 1);
  EXPECT_FALSE(sine.candidates.front().halfOfBest);

  const PeriodSolution asteroid = SearchEightNights(
      [](double phase) {
        return 0.2 * std::cos(4 * M_PI * phase) + 0.08 * std::cos(2 * M_PI * phase) +
               0.05 * std::sin(6 * M_PI * phase) + 0.04 * std::cos(8 * M_PI * phase);
      },
      kPeriod);
  EXPECT_NEAR(asteroid.period, kPeriod, 0.002);
  EXPECT_TRUE(std::ranges::none_of(asteroid.candidates, isMarked));
}

}  // namespace

namespace {

// One night of a sine of 0.2 mag, a point every 3.5 to 4.5 minutes with 0.01 mag of noise.
LightcurvePointList SineNight(double spanHours, double periodHours, unsigned seed) {
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0.0, 0.01);
  std::uniform_real_distribution<double> jitter(0.0, 1.0);
  LightcurvePointList points;
  const double t0 = 2460300.6;
  for (double t = t0; t <= t0 + spanHours / 24; t += (3.5 + jitter(random)) / 1440) {
    LightcurvePoint p;
    p.time = t;
    p.magnitude = 14.0 + 0.2 * std::sin(2 * M_PI * (t - t0) / (periodHours / 24)) + noise(random);
    points.push_back(p);
  }
  return points;
}

// The window's defaults: 0.5 to 12 hours in 8000 trials at order 4.
PeriodSolution SearchWithDefaults(const LightcurvePointList& points, bool checked) {
  PeriodSearchRequest r;
  r.points = points;
  r.start = 0.5 / 24;
  r.stop = 12.0 / 24;
  r.jobs = 4;
  r.epoch = points.front().time;
  PeriodSearchRun run(std::move(r), nullptr, nullptr);
  run.Wait();
  const double span = points.back().time - points.front().time;
  return FindCandidatePeriods(run.MergedResults(), points.size(), span, 4, std::nullopt, 1,
                              checked ? std::span(points) : std::span<const LightcurvePoint>());
}

}  // namespace

TEST(PeriodSearchTest, ASingleNightIsNeverFoldedBeyondWhatItCovers) {
  const struct {
    double spanHours, periodHours;
  } cases[] = {{3.0, 1.6}, {3.0, 2.5}, {8.0, 5.0}, {2.9, 1.6}};
  // Which night a search beyond the span wins varies with the noise: eight nights of each.
  for (unsigned seed = 1; seed <= 8; ++seed)
    for (const auto& c : cases) {
      const LightcurvePointList points = SineNight(c.spanHours, c.periodHours, seed);
      const PeriodSolution s = SearchWithDefaults(points, true);
      SCOPED_TRACE(PrintfText("span %.1f h, period %.1f h, night %u: found %.4f h", c.spanHours,
                              c.periodHours, seed, s.period * 24));
      EXPECT_NEAR(s.period * 24, c.periodHours, 0.01 * c.periodHours);
      ASSERT_FALSE(s.candidates.empty());
      const PeriodCandidate& best = s.candidates.front();
      EXPECT_EQ(best.period, s.period);
      EXPECT_EQ(best.constraint, PeriodConstraint::kConstrained);
      EXPECT_NEAR(best.amplitude, 0.4, 0.05);
      for (const PeriodCandidate& k : s.candidates)
        EXPECT_TRUE(k.period * 24 <= c.spanHours || k.constraint != PeriodConstraint::kConstrained)
            << k.period * 24;
    }
}

TEST(PeriodSearchTest, TellsWhyAPeriodIsUnconstrained) {
  // Two stretches of 2 hours, 10 hours apart: folded at 6 hours they cover only two thirds of
  // the cycle, at 4 hours all of it.
  LightcurvePointList points = SineNight(2.0, 1.6, 3);
  for (LightcurvePoint p : SineNight(2.0, 1.6, 4)) {
    p.time += 10.0 / 24;
    points.push_back(p);
  }
  const struct {
    const char* name;
    double periodHours, amplitude;
    PeriodConstraint constraint;
  } cases[] = {
      {"covered", 4.0, 0.4, PeriodConstraint::kConstrained},
      {"gap of a third at order 4", 6.0, 0.4, PeriodConstraint::kPhaseGap},
      {"longer than the span", 12.5, 0.4, PeriodConstraint::kBeyondSpan},
      {"amplitude of the fit running wild", 4.0, 84.2, PeriodConstraint::kAmplitude},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CheckTrialPeriod(c.periodHours / 24, c.amplitude, points, 4), c.constraint) << c.name;
  // A gap of a third is spanned at order 2.
  EXPECT_EQ(CheckTrialPeriod(6.0 / 24, 0.4, points, 2), PeriodConstraint::kConstrained);
  EXPECT_TRUE(SpanNote(11.9 / 24, 12.0 / 24, 2).empty());
  EXPECT_EQ(SpanNote(0.5, 2.9 / 24, 2),
            "Periods over the data span of 2.900 hours, up to the 12.000 hours tried, are "
            "unconstrained and never chosen.");
}

TEST(PeriodSearchTest, AnUnconstrainedTurningPointIsListedAfterTheBest) {
  // The lowest turning point lies beyond the one-day span of the points.
  LightcurvePointList points;
  for (int i = 0; i <= 100; ++i) {
    LightcurvePoint p;
    p.time = 2460300.6 + i * 0.01;
    p.magnitude = 14.0 + 0.2 * std::sin(i * 0.9);
    points.push_back(p);
  }
  const PeriodSolution s =
      FindCandidatePeriods(Trials({0.2, 0.3, 0.4, 0.5, 1.2, 1.5, 1.8}, {5, 3, 4, 5, 1, 2, 3}),
                           points.size(), 1.0, 4, std::nullopt, 1, points);
  EXPECT_EQ(s.period, 0.3);
  ASSERT_EQ(s.candidates.size(), 3u);
  EXPECT_EQ(s.candidates[0].period, 0.3);
  EXPECT_EQ(s.candidates[2].period, 1.2);
  EXPECT_EQ(s.candidates[2].constraint, PeriodConstraint::kBeyondSpan);
  EXPECT_EQ(CandidateNote(s.candidates[2]), "Unconstrained: longer than the data span");
  EXPECT_DOUBLE_EQ(s.candidates[2].factorX, 4.0);
}
