/*
 * Runs the threshold evaluation on synthetic noise frames and checks both its normal course and
 * its early ends. The full runs go through StartProcessing and wait until the results window
 * opens, while a hook on the window sees each step code and can inspect pixels or request an abort
 * on the way. The refusal and failure tests enter the chain at a later point, to reach one check
 * at a time. The last test leaves the chain out and only injects and restores targets.
 */
#include "shell/runs/eval_thresholds_run.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "shell/runs/eval_thresholds_test_set.h"
#include "tracker/test_target.h"

namespace {

// Large enough for the whole target grid: its positions run from 85 to 355, inside the 60 to 380
// left by the tracker's 60-pixel crop.
constexpr int kSize = 440;

// Plate-solved frames of sky noise, 1 arcsec per pixel.
struct NoiseSet : EvalSet {
  static std::vector<std::uint16_t> Noise(int frames) {
    SyntheticSetSpec spec;
    spec.frames = frames;
    spec.size = kSize;
    return SyntheticPixels(spec);
  }
  // The default of 11 frames is just the minimum that EvalThresholds accepts.
  explicit NoiseSet(int frames = 11, bool solved = true)
      : EvalSet(Noise(frames), {frames, kSize, 120.0}, solved) {}
};

// One FWHM and one SNR with two sensitivities, 0 and 10, and two granularities, 40 and 40 + 27 =
// 67, make four steps.
EvalThresholdsSettings SmallGrid() {
  EvalThresholdsSettings s;
  s.injectedSpeed = 1.0;  // one pixel per minute at 1 arcsec per pixel
  s.injectedPA = 50.0;
  s.fwhmStart = s.fwhmStop = 3.0;
  s.snrStart = s.snrStop = 6.0;
  s.sensitivityStart = 0;
  s.sensitivityStop = 10;
  s.sensitivityStep = 10;
  s.granularityStart = 40;
  s.granularityStop = 67;
  s.granularityStep = 27;
  s.fwhmUnit = 1;
  return s;
}

TEST(EvalThresholdsRun, TwoByTwoGridTracksFourTimesAndOpensTheResults) {
  NoiseSet e;
  EvalThresholdsSettings s = SmallGrid();
  s.computeMagnitude = 1;  // without star catalog settings: no magnitudes
  e.Slot(s);
  std::vector<std::uint16_t> original;
  int mismatchedSteps = 0, checkedSteps = 0;
  e.window.onCode = [&](int code) {
    // Taken at the start code, before any target is drawn, as the reference for the later
    // comparisons.
    if (code == kEvalThresholdsStart) original = e.Pixels();
    if (code != kEvalThresholdsStepDone) return;
    // The targets of the step just tracked are in the frames; taken out they leave the original.
    RestoreTestTargets(e.main.runFrames, e.run().TargetBackup());
    // Counted separately, so that the test cannot pass because the comparison never ran.
    ++checkedSteps;
    mismatchedSteps += e.Pixels() != original;
  };
  e.main.runMode = 15;
  ASSERT_EQ(e.main.StartProcessing(), "");
  ASSERT_TRUE(e.WaitFor([&] { return e.window.resultsOpened > 0; }))
      << e.main.GetRunProgress().status;
  e.Settle();

  EXPECT_TRUE(e.BoxTexts().empty()) << e.BoxTexts().front();
  EXPECT_EQ(e.window.resultsOpened, 1);
  EXPECT_EQ(e.window.resultsShown, 4u);
  EXPECT_EQ(e.window.summaryShown.iterations, 4);
  EXPECT_FALSE(e.run().Active());
  EXPECT_FALSE(e.window.progressOpen);
  // Step numbers shown to the window start at 0, the total does not change during the run.
  EXPECT_EQ(e.window.steps, (std::vector<std::pair<int, int>>{{0, 4}, {1, 4}, {2, 4}, {3, 4}}));
  EXPECT_EQ(std::count(e.window.codes.begin(), e.window.codes.end(), kEvalThresholdsLoadCatalog),
            0);
  EXPECT_EQ(checkedSteps, 4);
  EXPECT_EQ(mismatchedSteps, 0);
  EXPECT_EQ(e.run().summary().iterations, 4);
  EXPECT_EQ(e.run().summary().started, 1);
  EXPECT_GE(e.run().summary().endTime, e.run().summary().startTime);

  const std::vector<ThresholdStepResult>& r = e.run().results();
  ASSERT_EQ(r.size(), 4u);
  // Granularity changes fastest: both of its values are tried before the sensitivity moves on.
  const std::pair<int, int> order[] = {{0, 40}, {0, 67}, {10, 40}, {10, 67}};
  double best = 0.0;
  for (std::size_t k = 0; k < r.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(r[k].sensitivity, order[k].first);
    EXPECT_EQ(r[k].granularity, order[k].second);
    EXPECT_EQ(r[k].fwhm, 3.0);
    EXPECT_EQ(r[k].snr, 6.0);
    EXPECT_EQ(r[k].fwhmUnit, 1);
    // The flag repeats the setting that asked for magnitudes, so it is 1 even though the magnitude
    // below is 0.
    EXPECT_EQ(r[k].magnitudeComputed, 1);
    EXPECT_EQ(r[k].magnitude, 0.0);
    EXPECT_GT(r[k].percentDetected, 0.0);
    EXPECT_LE(r[k].percentDetected, 100.0);
    EXPECT_GT(r[k].numTracks, 0);
    EXPECT_GT(r[k].timeMs, 0.0);
    best = std::max(best, r[k].percentDetected);
  }
  // Only the best of the four steps has to recover most targets; the others merely need more than
  // none.
  EXPECT_GE(best, 90.0);
  // The tracker searched around the injected motion only.
  const TrackerParams& p = e.main.trackerParams;
  // The parameters are those of the last step. Speed 1.0 is searched from 0.8 to 1.2 and angle 50
  // from 40 to 60, and the forced granularity is 67, the last grid value.
  EXPECT_EQ(p.LimitSpeed, 1);
  EXPECT_NEAR(p.SpeedMin, 0.8, 1e-12);
  EXPECT_NEAR(p.SpeedMax, 1.2, 1e-12);
  EXPECT_NEAR(p.PAMin, 40.0, 1e-12);
  EXPECT_NEAR(p.PAMax, 60.0, 1e-12);
  EXPECT_EQ(p.ForceGranularity, 1);
  EXPECT_EQ(p.Granularity, 67);
  EXPECT_EQ(p.CropPixels, 60);
  EXPECT_DOUBLE_EQ(p.RateStart, 15.0);  // a 4-pixel streak in 60 s
}

// An abort during the first step's tracking ends the evaluation with that step, whether it came
// from the progress window (the run's flag and the main dialog's) or from the status window.
TEST(EvalThresholdsRun, AbortDuringTrackingFinishesWithTheStepsDone) {
  for (bool fromProgressWindow : {true, false}) {
    SCOPED_TRACE(fromProgressWindow);
    NoiseSet e;
    e.Slot(SmallGrid());
    e.window.onCode = [&](int code) {
      // This code comes when the targets are in place and tracking is about to start, so the abort
      // falls within the first step.
      if (code != kEvalThresholdsInjected) return;
      if (fromProgressWindow) e.run().RequestAbort();
      // Set in both cases; RecordThresholdStep copies it into the run's own flag, which is how the
      // status window alone can end the evaluation.
      e.main.abortRequested = true;
    };
    e.main.runMode = 15;
    ASSERT_EQ(e.main.StartProcessing(), "");
    ASSERT_TRUE(e.WaitFor([&] { return e.window.resultsOpened > 0; }));
    e.Settle();
    // The aborted tracking still completes through RecordThresholdStep, which leaves one row and
    // one counted iteration.
    EXPECT_EQ(e.run().results().size(), 1u);
    EXPECT_EQ(e.run().summary().iterations, 1);
    EXPECT_FALSE(e.run().Active());
    // Both flags must be down again, or the next run would stop early.
    EXPECT_FALSE(e.run().AbortRequested());
    EXPECT_FALSE(e.main.abortRequested);
    EXPECT_EQ(e.window.steps.size(), 1u);
  }
}

// The two refusals arise at different places: the missing plate solution in StartEvalThresholds,
// before any grid exists, and the frame count in EvalThresholds, after the grid has begun.
TEST(EvalThresholdsRun, RefusalsStopTheChainWithoutResults) {
  const struct {
    const char* name;
    int frames;
    bool solved;
    const char* box;
  } cases[] = {
      {"unsolved", 11, false, "Error: EvalThresholds: First image must be plate solved"},
      {"ten frames", 10, true, "Error: EvalThresholds: A minimum of 11 images are required"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NoiseSet e(c.frames, c.solved);
    e.Slot(SmallGrid());
    e.Load();
    e.run().OnStepComplete(kEvalThresholdsStart);
    e.Settle();
    EXPECT_EQ(e.BoxTexts(), std::vector<std::string>{c.box});
    EXPECT_FALSE(e.run().Active());
    // Without this code the tracker is not started by the chain.
    EXPECT_EQ(std::count(e.window.codes.begin(), e.window.codes.end(), kEvalThresholdsInjected), 0);
    EXPECT_EQ(e.window.resultsOpened, 0);
    // A later catalog load begins no grid.
    e.main.StartEvalImages(true);
    // Settling again gives a wrongly started step time to show up as a result or a second box.
    e.Settle();
    EXPECT_TRUE(e.run().results().empty());
    EXPECT_EQ(e.BoxTexts().size(), 1u);
  }
}

TEST(EvalThresholdsRun, InjectionFailureIsReportedAndEndsTheStep) {
  NoiseSet e;
  e.Slot(SmallGrid());
  e.Load();
  // Removed after loading and followed by a direct call to EvalThresholds, because the start of
  // the chain would refuse an unsolved frame before the injection is reached.
  e.main.FirstFrame()->SetPlateSolutionValid(false);
  e.run().EvalThresholds();
  e.Settle();
  EXPECT_EQ(e.BoxTexts(), std::vector<std::string>{"Error: Unable to inject targets (error 71)"});
  EXPECT_FALSE(e.run().Active());
  // A failed step posts no code at all, so nothing follows it.
  EXPECT_TRUE(e.window.codes.empty());
}

// Wide targets reach into the neighbouring boxes of the 30-pixel grid.
TEST(EvalThresholdsRun, RestoringTargetsGivesBackTheLoadedPixels) {
  NoiseSet e;
  e.Load();
  const std::vector<std::uint16_t> original = e.Pixels();
  // Both widths use the same frames, so pixels left behind by the first pass would also fail the
  // second.
  for (double fwhm : {3.0, 12.0}) {
    SCOPED_TRACE(fwhm);
    TestTargetSettings s;
    s.SpacingX = s.SpacingY = 30;
    s.FWHM = fwhm;
    s.FwhmInPixels = 1;
    s.SNR = 40.0;
    s.Speed = 1.0;
    s.PA = 50.0;
    TargetPatches patches;
    ASSERT_TRUE(TestTarget(e.main, e.main, &patches, s));
    // Proves that the injection changed something; otherwise the comparison after restoring would
    // mean nothing.
    ASSERT_NE(e.Pixels(), original);
    RestoreTestTargets(e.main.runFrames, patches);
    EXPECT_EQ(e.Pixels(), original);
  }
}

}  // namespace
