/*
 * Tests of starting a processing run and of the helpers around it. Most build a fixture with
 * synthetic FITS files and a fake image set, run a mode to its end and compare the message boxes
 * shown with the text StartProcessing returned. They cover refusals before and during loading, the
 * minimum image count, the checksum check for track files and the time-out. The rest check pure
 * calculations: dataset timing, CRC, the parameter block's layout and frame range times.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "imagemodel/img_frame.h"
#include "shell/skyloom_dlg.h"
#include "tests/test_support.h"
#include "tracker/image_checksum.h"
#include "tracker/synthetic_fits_set.h"
#include "tracker/track_file_loader.h"
#include "tracker/tracker_params.h"

namespace {

using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;
using varnu::test::TempDir;

// The dialog keeps a plain pointer to the set. As main is declared after set it is destroyed
// first, so the pointer never outlives its target.
struct RunFixture {
  ScopedDataDir data;
  TempDir dir;
  MessageBoxRecorder boxes;
  FakeImageSet set;
  CSkyloomDlg main;

  RunFixture() { main.imageSet = &set; }
  // Runs in mode with the run thread waited for; the boxes' texts in order.
  std::vector<std::string> Run(int mode) {
    // The recorder is not cleared between runs, so a second call returns the earlier texts too.
    // Tests that run more than once therefore look at index 0, then 1, then 2.
    main.runMode = mode;
    result = main.StartProcessing(true);
    std::vector<std::string> texts;
    for (const auto& b : boxes.boxes()) texts.push_back(b.text);
    return texts;
  }
  std::string result;
};

// A short count also gives a result text, while bad dimensions show a box and return an empty
// string. In all three cases no frames stay loaded and the run is no longer active.
TEST(ProcessingRun, RefusalsShowTheirReasonAndLeaveNoFrames) {
  struct Case {
    const char* name;
    int frames, width, height;
    bool mixed;
    std::string box;
    std::string result;
  } cases[] = {
      {"ten of eleven", 10, 32, 32, false, "Please provide at least 11 images",
       "Insufficient images."},
      {"too narrow", 11, 9, 100, false, "One or more images have invalid dimensions.", ""},
      {"mixed sizes", 11, 32, 32, true, "Images must all have the same dimensions", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunFixture f;
    SyntheticSetSpec spec;
    spec.frames = c.frames;
    spec.size = 32;
    f.set.SetFiles(WriteSyntheticFits(f.dir.str(), spec, true, c.width, c.height), c.width,
                   c.height);
    // Only the listed width changes; the file on disk is still 32 pixels wide.
    if (c.mixed) f.set.entries.back().width = 40;
    const auto texts = f.Run(3);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], c.box);
    EXPECT_EQ(f.boxes.boxes()[0].caption, "Error");
    EXPECT_EQ(f.result, c.result);
    EXPECT_TRUE(f.main.runFrames.empty());
    EXPECT_FALSE(f.main.runActive);
  }
}

// The three settings build on each other: 11 by default, 4 once the rule is switched off, and 1
// for a script even though that switch is still set.
TEST(ProcessingRun, MinimumImageCountFollowsTheRunKind) {
  RunFixture f;
  EXPECT_EQ(f.main.GetMinImageCount(), 11);
  f.main.trackerSettings2.minimumImageRuleOff = 1;
  EXPECT_EQ(f.main.GetMinImageCount(), 4);
  f.main.scriptRunActive = true;
  EXPECT_EQ(f.main.GetMinImageCount(), 1);
}

// One image is enough for the first mode 10 run, which gets as far as the checksum. The mode 3 run
// then needs 11 again, and so does another mode 10 run: the lowered minimum does not come back.
TEST(ProcessingRun, ATrackFileLoadLowersTheMinimumForItsOwnRunOnly) {
  RunFixture f;
  SyntheticSetSpec spec;
  spec.frames = 1;
  spec.size = 32;
  f.set.SetFiles(WriteSyntheticFits(f.dir.str(), spec), 32, 32);
  f.main.OnLoadTracksWithImages();  // no track file is picked
  f.main.trackFileChecksum = 0x12345678;
  // Finding the text by rfind at position 0 is a prefix test; the rest of the message is left
  // open.
  EXPECT_EQ(f.Run(10).at(0).rfind("Image checksum mismatch\r\n", 0), 0u);
  EXPECT_EQ(f.Run(3).at(1), "Please provide at least 11 images");
  EXPECT_EQ(f.result, "Insufficient images.");
  EXPECT_EQ(f.Run(10).at(2), "Please provide at least 11 images");
}

TEST(ProcessingRun, ABusyStageThreadRefusesANewStart) {
  const struct {
    StageThread CSkyloomDlg::*stage;
    const char* box;
  } cases[] = {
      {&CSkyloomDlg::mergeStage, "Merging of detections in progress; please wait"},
      {&CSkyloomDlg::evalThresholdsThread, "[EvalThresholds] thread in progress; please wait"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    RunFixture f;
    std::atomic<bool> release{false};
    (f.main.*c.stage).Start([&] {
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    f.main.runMode = 1;
    const std::string result = f.main.StartProcessing();
    // Must come before the join, since the stage thread loops until it sees this flag and the join
    // would never return.
    release = true;
    f.main.JoinRunThreads();
    EXPECT_EQ(result, "Processing already in progress.");
    ASSERT_EQ(f.boxes.boxes().size(), 1u);
    EXPECT_EQ(f.boxes.boxes()[0].text, c.box);
  }
}

TEST(ProcessingRun, AFrameThatFailsToLoadIsReportedOnceAndTheSetIsReset) {
  RunFixture f;
  SyntheticSetSpec spec;
  spec.frames = 6;
  spec.size = 32;
  auto paths = WriteSyntheticFits(f.dir.str(), spec);
  // Two bytes are no FITS file, so the fourth of six frames fails after others could already be
  // loaded. The run must drop those as well and show a single box.
  varnu::test::WriteFileBytes(paths[3], {'n', 'o'});
  f.set.SetFiles(paths, 32, 32);
  const auto texts = f.Run(1);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "Failed to read '" + paths[3] + "'");
  EXPECT_TRUE(f.main.runFrames.empty());
  EXPECT_EQ(f.main.GetRunProgress().high, 1);
}

TEST(ProcessingRun, ModeTenRefusesImagesWhoseChecksumDiffers) {
  RunFixture f;
  SyntheticSetSpec spec;
  spec.frames = 4;
  spec.size = 32;
  f.set.SetFiles(WriteSyntheticFits(f.dir.str(), spec), 32, 32);
  // Set by hand in place of loading a track file, which lets four images pass the count check and
  // reach the checksum comparison.
  f.main.loadedWithTrackFile = true;
  f.main.trackFileChecksum = 0x12345678;
  const auto texts = f.Run(10);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].rfind("Image checksum mismatch\r\n", 0), 0u);
}

// The limit is one minute of work. 330 s minus 300 s paused leaves 30 s, which is within it; 400 s
// minus 300 s leaves 100 s, which is over. A limit of 0 switches the time-out off.
TEST(ProcessingRun, TimeOutCountsNoPausedTime) {
  CSkyloomDlg main;
  main.trackerParams.TimeoutMinutes = 1;
  const std::time_t now = std::time(nullptr);
  main.runStartTime = now - 330;  // 30 s of work and 5 minutes paused
  main.pausedSeconds = 300;
  EXPECT_FALSE(main.IsAbortRequested());
  main.runStartTime = now - 400;
  EXPECT_TRUE(main.IsAbortRequested());
  main.pauseRequested = true;  // the clock stands still while paused
  EXPECT_FALSE(main.IsAbortRequested());
  main.pauseRequested = false;
  main.trackerParams.TimeoutMinutes = 0;
  EXPECT_FALSE(main.IsAbortRequested());
}

TEST(ProcessingRun, DatasetTimingTakesTheMiddleOfTheSortedValues) {
  RunFixture f;
  SyntheticSetSpec spec;
  spec.frames = 4;
  spec.size = 16;
  spec.interval = 60;
  auto paths = WriteSyntheticFits(f.dir.str(), spec);
  // Leaving out the third file makes the gaps 60 s and 120 s. The expected 60 is the lower of the
  // two, not their mean of 90. An empty set gives zeros.
  f.set.SetFiles({paths[0], paths[1], paths[3]}, 16, 16);  // 0, 60 and 180 s
  double exposure = 0, interval = 0;
  f.main.GetDatasetTiming(exposure, interval);
  EXPECT_DOUBLE_EQ(exposure, 60.0);
  EXPECT_DOUBLE_EQ(interval, 60.0);
  f.set.entries.clear();
  f.main.GetDatasetTiming(exposure, interval);
  EXPECT_EQ(exposure, 0.0);
  EXPECT_EQ(interval, 0.0);
}

TEST(ImageChecksum, Crc32cOfAbcAndOfTheLastFrame) {
  const unsigned char abc[] = {'a', 'b', 'c'};
  // The well-known CRC-32C value of "abc", which tells this polynomial from the ordinary CRC-32.
  // With no frames the image checksum is 0.
  EXPECT_EQ(Crc32c(abc), 0x364B3FB7u);
  CSkyloomDlg main;
  EXPECT_EQ(ComputeImageChecksum(main.RunFrames()), 0u);
}

// Pins the byte layout of the encoded block: 4-byte integers and 8-byte doubles at fixed
// positions. Moving a field would break blocks encoded earlier, even though the round trip at the
// end would still pass.
TEST(TrackerParamsRecord, FieldsSitAtTheirOffsets) {
  TrackerParams p;
  p.ManualMode = 7;
  p.Granularity = 67;
  p.RateStart = 15.0;
  p.CropPixels = 30;
  p.TimeoutMinutes = 2.5;
  p.Threads = 4;
  p.MinTravel = 5.0;
  const TrackerParamsBlock b = EncodeTrackerParams(p);
  auto i32 = [&](int at) { return *reinterpret_cast<const std::int32_t*>(b.data() + at); };
  auto f64 = [&](int at) { return *reinterpret_cast<const double*>(b.data() + at); };
  EXPECT_EQ(i32(0), 7);
  EXPECT_EQ(i32(8), 67);
  EXPECT_EQ(f64(16), 15.0);
  EXPECT_EQ(i32(92), 30);
  EXPECT_EQ(f64(104), 2.5);
  EXPECT_EQ(i32(116), 4);
  EXPECT_EQ(f64(120), 5.0);
  EXPECT_EQ(DecodeTrackerParams(b), p);
}

TEST(FrameRangeTimes, MidpointAndExposureWeightedMean) {
  // Slot times are starts, so half the exposure is added: the frame centres are 30, 180 and 330 s.
  // The midpoint uses the first and last centre, the mean weights all three by exposure, and both
  // come to 180. A range whose first index is above its last is refused.
  FrameSlot slots[3] = {{nullptr, 0.0, 60.0}, {nullptr, 120.0, 120.0}, {nullptr, 300.0, 60.0}};
  double mid = 0, mean = 0;
  ASSERT_TRUE(GetFrameRangeTimes(0, 2, slots, 3, mid, mean));
  EXPECT_DOUBLE_EQ(mid, (30.0 + 330.0) / 2);
  EXPECT_DOUBLE_EQ(mean, (60 * 30.0 + 120 * 180.0 + 60 * 330.0) / 240.0);
  EXPECT_FALSE(GetFrameRangeTimes(2, 1, slots, 3, mid, mean));
}

}  // namespace
