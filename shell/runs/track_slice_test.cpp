/*
 * Tests the tracking search of one slice on the CPU, over synthetic frames in memory with or
 * without a moving source. Each test sets the tracker parameters or node fields on the run's owner
 * first and then calls Track, which searches on a clone of the first frame. Progress, status and
 * the abort flag live in that owner, so they can be read after the search and are shared by
 * successive Track calls on one run. The expected number of motions is derived from the same step
 * list the search uses, through InnerRates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "compute/cpu_thread_pool.h"
#include "shell/runs/synthetic_run_test_set.h"
#include "tests/test_support.h"
#include "tracker/action_at_abort_check.h"
#include "tracker/motion_steps.h"
#include "tracker/node_share.h"

namespace {

// A peak of 30 with a spread of 4 gives 15. The spread is a divisor, and the first test holds it
// at 1 or more.
double Quality(const DetectionRecord& d) {
  return d.Peak / std::sqrt(d.Spread);
}

// Brings lists into one order, so that results found in another sequence by slices or threads can
// be compared as a whole.
DetectionList Sorted(DetectionList list) {
  const auto key = [](const DetectionRecord& d) {
    return std::tie(d.RateX, d.RateY, d.Y, d.X, d.Peak, d.Spread);
  };
  std::sort(list.begin(), list.end(), [&](auto& a, auto& b) { return key(a) < key(b); });
  return list;
}

// The list holds rates without sign. Both axes draw from it and each rate is tried in both
// directions, so n rates make 4 * n * n motions, 400 for 10 rates. It reads the owner's
// parameters, so they must be set before the call.
std::vector<double> InnerRates(const SyntheticRun& run) {
  std::vector<double> rates;
  const TrackerParams& p = run.owner.trackerParams;
  for (const MotionStep& s : BuildMotionSteps(run.first, p.Granularity, p.RateStart, p.Step))
    rates.push_back(s.rate);
  return rates;
}

SyntheticSetSpec WithSource() {
  SyntheticSetSpec spec;
  spec.sourcePeak = 70.0;  // SNR about 15 per frame for sigma 1.2 px on noise 10
  return spec;
}

TEST(TrackSliceTest, FindsTheMovingSourceAtItsRateAndFirstFramePosition) {
  varnu::test::ScopedDataDir data;
  SyntheticRun run(WithSource());
  run.owner.trackerParams.Multithreading = 1;
  run.owner.trackerParams.Threads = 4;
  // Slice -1 of 1 is the undivided search.
  const DetectionList found = run.Track(-1, 1);
  ASSERT_FALSE(found.empty());
  const DetectionRecord best = *std::max_element(
      found.begin(), found.end(), [](auto& a, auto& b) { return Quality(a) < Quality(b); });
  EXPECT_NEAR(best.X, 40, 1);
  EXPECT_NEAR(best.Y, 64, 1);
  EXPECT_NEAR(best.RateX, 120.0, 15.0);            // seconds per pixel
  // Rates are seconds per pixel, so a larger one is slower: 1200 s at 120 is 10 px in x, and a
  // limit of 2.5 px in y means 480 or more.
  EXPECT_LE(1200.0 / std::fabs(best.RateY), 2.5);  // at most a little y travel
  EXPECT_EQ(best.RateXEnd, best.RateX);
  for (const DetectionRecord& d : found) {
    EXPECT_GE(d.Spread, 1.0);
    EXPECT_GE(d.Peak, 1);
    // That is 18 up to but not including 110 on both axes, 30 to 98 widened by 12 px.
    EXPECT_TRUE(d.X >= 30 - 12 && d.X < 98 + 12 && d.Y >= 30 - 12 && d.Y < 98 + 12);
  }
  const RunProgress progress = run.owner.GetRunProgress();
  // rfind from position 0 can only match at the start, so this asks for a prefix; the remaining
  // time that follows varies.
  EXPECT_EQ(progress.status.rfind("(CPU) Tracking... Estimated time remaining=", 0), 0u)
      << progress.status;
  const int motions = 4 * static_cast<int>(InnerRates(run).size() * InnerRates(run).size());
  EXPECT_EQ(progress.high, motions);
  EXPECT_EQ(progress.position, motions);
  EXPECT_FALSE(run.owner.trackingProgress.CutShort());

  SyntheticRun blank{SyntheticSetSpec{}};
  const DetectionList noise = blank.Track(-1, 1);
  // Noise alone must give fewer than a quarter as many detections; multiplying avoids the rounding
  // of an integer division.
  EXPECT_LT(noise.size() * 4, found.size());
  for (const DetectionRecord& d : noise) EXPECT_LT(Quality(d), Quality(best) / 2);
}

TEST(TrackSliceTest, SlicesShareTheInnerValuesModuloTheSliceCount) {
  varnu::test::ScopedDataDir data;
  SyntheticRun run(WithSource());
  const std::vector<double> inner = InnerRates(run);
  const DetectionList whole = run.Track(-1, 1);
  ASSERT_GT(whole.size(), 10u);
  // The undivided search has already counted its motions in this owner; without the reset they
  // could mix with the count of the three slices checked at the end.
  run.owner.trackingProgress.Reset();
  DetectionList joined;
  for (int s = 0; s < 3; ++s) {
    const DetectionList part = run.Track(s, 3);
    for (const DetectionRecord& d : part) {
      // An exact comparison of doubles: a detection has to carry a value of the step list
      // unchanged.
      const auto at = std::find(inner.begin(), inner.end(), std::fabs(d.RateY));
      ASSERT_NE(at, inner.end());
      // Slice 1 of 3 takes the entries 1, 4, 7 and so on.
      EXPECT_EQ((at - inner.begin()) % 3, s) << d.RateY;
    }
    joined.insert(joined.end(), part.begin(), part.end());
  }
  EXPECT_EQ(Sorted(joined), Sorted(whole));
  // The three slices together tried every motion once.
  EXPECT_EQ(run.owner.trackingProgress.Done(), 4 * static_cast<int>(inner.size() * inner.size()));
  EXPECT_FALSE(run.owner.trackingProgress.CutShort());
}

// The pool may hold more workers than the run's setting (another engine of the set asked for
// them); the run's pixel work goes to as many workers as set, all of them, and never to the
// slice thread, with the detections of a single-thread run.
TEST(TrackSliceTest, PixelWorkRunsOnExactlyTheSetNumberOfPoolWorkers) {
  varnu::test::ScopedDataDir data;
  constexpr int kPoolWorkers = 6;
  DetectionList single;
  // The single-thread run must come first, because its detections are the reference for the
  // others.
  for (const int threads : {1, 3, 5}) {
    SyntheticRun run(WithSource());
    run.owner.trackerParams.Multithreading = 1;
    run.owner.trackerParams.Threads = threads;
    CpuThreadPool& pool = *run.set.device.Workers();
    pool.Reserve(kPoolWorkers);
    // Both stacks are made before the first count, so that pool calls for them are not taken for
    // work of the search.
    run.first.ComputeMedianStack();
    run.first.ComputeSpreadStack();
    const std::vector<std::int64_t> before = pool.CallsPerWorker();
    const DetectionList found = Sorted(run.Track(-1, 1));
    const std::vector<std::int64_t> after = pool.CallsPerWorker();
    ASSERT_EQ(after.size(), std::size_t{kPoolWorkers}) << threads;
    // With 3 threads the counts of workers 0 to 2 must rise and those of 3 to 5 must stay as they
    // were.
    for (int k = 0; k < kPoolWorkers; ++k)
      EXPECT_EQ(after[k] > before[k], k < threads) << "worker " << k << " of " << threads;
    ASSERT_FALSE(found.empty());
    if (threads == 1) single = found;
    EXPECT_EQ(found, single) << threads;
  }
}

TEST(TrackSliceTest, AWorkerNodeSearchesOnlyItsShareOfTheOuterValues) {
  varnu::test::ScopedDataDir data;
  SyntheticRun run(WithSource());
  run.owner.nodeIndex = 0;
  run.owner.nodeCount = 3;
  run.owner.nodeShares = {5000, 3000, 2000};
  // Nodes divide the x rates, while slices divide the y rates, so the two divisions can be
  // combined. The total below is therefore 4 * share * all inner values.
  const std::vector<double> share = SelectNodeShare(InnerRates(run), 0, 3, run.owner.nodeShares);
  const DetectionList found = run.Track(-1, 1);
  ASSERT_FALSE(found.empty());
  for (const DetectionRecord& d : found)
    EXPECT_NE(std::find(share.begin(), share.end(), std::fabs(d.RateX)), share.end()) << d.RateX;
  EXPECT_EQ(run.owner.GetRunProgress().high,
            4 * static_cast<int>(share.size() * InnerRates(run).size()));
}

TEST(TrackSliceTest, NoStepOrAnAbortEndsTheSliceWithoutDetections) {
  varnu::test::ScopedDataDir data;
  struct Case {
    const char* name;
    double step;
    bool abort;
  };
  for (const Case& c : {Case{"step 0", 0.0, false}, Case{"abort", 0.5, true}}) {
    SyntheticRun run(WithSource());
    run.owner.trackerParams.Step = c.step;
    // Set before the search starts, so no motion is tried. The slice still passes on to its last
    // stage, which is the status expected below.
    run.owner.abortRequested = c.abort;
    EXPECT_TRUE(run.Track(-1, 1).empty()) << c.name;
    EXPECT_EQ(run.owner.GetRunProgress().status, "(CPU) Identifying detections... (1/1)") << c.name;
  }
}

// Cancel pressed as soon as the status says the slice is tracking.
TEST(TrackSliceTest, TheBarAndTheEstimateMoveWithEachMotionDone) {
  varnu::test::ScopedDataDir data;
  SyntheticRun run(WithSource());
  const int row = static_cast<int>(InnerRates(run).size());
  // The first function is the condition, the second the action taken once it holds; the search
  // meets it through expressMode.
  ActionAtAbortCheck cancel(
      [&] { return run.owner.GetRunProgress().status.find("Tracking...") != std::string::npos; },
      [&] { run.owner.abortRequested = true; });
  run.owner.expressMode = &cancel;
  run.Track(-1, 1);
  const TrackingProgress& search = run.owner.trackingProgress;
  ASSERT_GT(search.Done(), 0);
  // One outer value takes a full row of inner values. Stopping with fewer than one row done, yet
  // more than none, shows that progress is counted for each motion and not for each row.
  ASSERT_LT(search.Done(), row);
  EXPECT_TRUE(search.CutShort());
  // The total stays that of the full search even though it was cut short.
  EXPECT_EQ(search.Total(), 4 * row * row);
  const RunProgress progress = run.owner.GetRunProgress();
  EXPECT_EQ(progress.position, search.Done());
  EXPECT_EQ(progress.high, search.Total());
  EXPECT_EQ(progress.status.rfind("(CPU) Tracking... Estimated time remaining=", 0), 0u)
      << progress.status;
}

}  // namespace
