/*
 * Tests two run modes end to end over small FITS sets in a temporary folder, and two helpers for
 * noise and target drawing directly in memory. A run test first writes its frames with Frames,
 * which also hands the files to the image set, then starts a mode with Run, which returns once the
 * run has ended. Only then are the log lines and output files read, through LinesStarting and
 * Output. Mode 13 writes to a folder ending in "_t" and mode 14 to one ending in "_s", and outputs
 * are compared with the input files of the same name.
 */
#include "tracker/test_target.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "imagemodel/img_frame.h"
#include "improc/calibration_test_files.h"
#include "improc/stacking_support.h"
#include "shell/runs/recording_main_window.h"
#include "shell/skyloom_dlg.h"
#include "tests/python_oracle.h"
#include "tracker/synthetic_fits_set.h"

namespace {

namespace fs = std::filesystem;
using caltest::ReadPixels;
using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;
using varnu::test::TempDir;

// A main dialog over a folder of frames, run in one run mode as its command would start it.
struct SetRun {
  // The order of the members matters: images is built from dir, window from main, and main keeps a
  // pointer to set, so set is declared earlier and destroyed later than main.
  ScopedDataDir data;
  TempDir dir;
  MessageBoxRecorder boxes;
  FakeImageSet set;
  CSkyloomDlg main;
  RecordingMainWindow window{main};
  std::string images = dir.str() + "/images";
  std::vector<std::string> files;

  SetRun() {
    fs::create_directories(images);
    main.imageSet = &set;
  }
  // frames square frames of side size, pixel (x, y) of frame k from valueOf(k, x, y).
  template <class ValueOf>
  void Frames(int frames, int size, bool solved, ValueOf valueOf) {
    std::vector<std::uint16_t> pixels;
    // Pixel (x, y) of frame k lands at (k * size + y) * size + x, whole frames one after the
    // other.
    for (int k = 0; k < frames; ++k)
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) pixels.push_back(valueOf(k, x, y));
    files = WriteFitsFrames(images, pixels, {frames, size, 120.0}, solved);
    set.SetFiles(files, size, size);
  }
  void Run(int mode) {
    main.runMode = mode;
    // Processing goes on after this call returns, so the wait below has to come before anything
    // reads the log or the output files.
    main.StartProcessing(true);
    window.WaitForRunEnd();
  }
  std::vector<std::string> LinesStarting(std::string_view start) const {
    std::vector<std::string> lines;
    for (const std::string& l : window.logLines)
      if (l.starts_with(start)) lines.push_back(l);
    return lines;
  }
  // Empty when the run set up no frames; a test checks the folder's ending before it uses Output.
  std::string OutputFolder() const {
    return main.runFrames.empty() ? std::string() : main.runFrames[0]->outputFolder;
  }
  std::string Output(int k) const {
    return OutputFolder() + "/" + fs::path(files[k]).filename().string();
  }
};

// A sky of 1000 with a few counts of fixed noise, the same in every frame.
std::uint16_t Sky(int, int x, int y) {
  // The remainder is 0 to 22, so values lie between 989 and 1011; pixel (1, 0) has 7919 % 23 = 7
  // and gets 996. The frame number is ignored, and for sides up to 1000 the sum stays far below
  // the int limit.
  return static_cast<std::uint16_t>(1000 + (x * 7919 + y * 104729) % 23 - 11);
}

TEST(TestTargetRun, DefaultGridLiesOnItsPositionsAtMidTimeAndMovesWithTime) {
  SetRun r;
  constexpr int kSize = 1000, kFrames = 11, kMid = 5;
  r.Frames(kFrames, kSize, true, Sky);
  r.Run(13);
  ASSERT_TRUE(r.OutputFolder().ends_with("_t")) << r.OutputFolder();
  const std::vector<std::string> lines = r.LinesStarting("TestTarget:");
  // One progress line for each of the 11 frames, and the closing "Completed".
  ASSERT_EQ(lines.size(), kFrames + 1u);
  EXPECT_EQ(lines[0], "TestTarget: Processing image... [1/11]");
  EXPECT_EQ(lines.back(), "TestTarget: Completed");

  // What the run added to frame k, pixel by pixel. The differences are kept as int so that a
  // darkened pixel shows as negative, and the loop stops at the shorter image because the size
  // check above it does not end the test.
  auto added = [&](int k) {
    const std::vector<std::uint16_t> out = ReadPixels(r.Output(k));
    const std::vector<std::uint16_t> in = ReadPixels(r.files[k]);
    std::vector<int> d(in.size());
    EXPECT_EQ(out.size(), in.size());
    for (std::size_t i = 0; i < std::min(in.size(), out.size()); ++i) d[i] = out[i] - in[i];
    return d;
  };
  const std::vector<int> mid = added(kMid);
  ASSERT_EQ(mid.size(), std::size_t(kSize) * kSize);
  auto at = [&](const std::vector<int>& d, int x, int y) { return d[std::size_t(y) * kSize + x]; };
  // 100 targets from (410, 410) to (590, 590), each the brightest point of its surroundings.
  for (int row = 0; row < 10; ++row) {
    for (int col = 0; col < 10; ++col) {
      // The last row and column lie at 410 + 20 * 9 = 590, so the grid is centred on (500, 500),
      // the middle of the image.
      const int x = 410 + 20 * col, y = 410 + 20 * row;
      EXPECT_GT(at(mid, x, y), 30) << x << "," << y;
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        EXPECT_GT(at(mid, x, y), at(mid, x + dx, y + dy)) << x << "," << y;
    }
  }
  // Nothing beyond the boxes of the grid.
  long outside = 0;
  // A box reaches 15 px to each side of its target: 410 - 15 = 395 and 590 + 15 = 605, both still
  // inside.
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (x < 395 || x > 605 || y < 395 || y > 605) outside += at(mid, x, y) != 0;
  EXPECT_EQ(outside, 0);
  // 0.5"/min at 1"/px over the 10 minutes before mid-time: the first frame's target is 5 px away.
  const std::vector<int> first = added(0);
  // If nothing was added near the target, the position stays (0, 0), some 580 px away, and the
  // distance check fails.
  int best = 0, bestX = 0, bestY = 0;
  // The window reaches 10 px around (410, 410). The next targets, 20 px apart and shifted by the
  // same 5 px, peak outside it.
  for (int y = 400; y <= 420; ++y)
    for (int x = 400; x <= 420; ++x)
      if (at(first, x, y) > best) best = at(first, x, y), bestX = x, bestY = y;
  EXPECT_NEAR(std::hypot(bestX - 410, bestY - 410), 5.0, 1.0);
}

TEST(TestTargetRun, UnsolvedSetIsRefusedAndNothingIsWritten) {
  SetRun r;
  r.Frames(3, 64, false, Sky);
  r.Run(13);
  // The whole list is compared, so a progress line before the refusal would fail too.
  EXPECT_EQ(r.LinesStarting("TestTarget:"),
            std::vector<std::string>{
                "TestTarget: [failed] First image lacks WCS information; please plate solve it."});
  for (const auto& e : fs::directory_iterator(r.dir.path()))
    EXPECT_FALSE(e.path().string().ends_with("_t")) << e.path();
}

TEST(ShuffleRun, ThreeFramesExchangeOnlyTheLastTwoTimesAndKeepTheirPixels) {
  SetRun r;
  // Frame k holds values from 100 * (k + 1) to 62 more, 100 to 162 and then 200 to 262, so no two
  // frames share a value and exchanged pixels would be noticed.
  r.Frames(3, 32, false, [](int k, int x, int y) { return 100 * (k + 1) + x + y; });
  r.Run(14);
  EXPECT_EQ(r.LinesStarting("ShuffleImages: Swapping"),
            std::vector<std::string>{"ShuffleImages: Swapping 2 and 3"});
  ASSERT_TRUE(r.OutputFolder().ends_with("_s")) << r.OutputFolder();
  // Indexes count from 0 and the log from 1: "2 and 3" are the files 1 and 2, and the first keeps
  // its own time.
  const int order[] = {0, 2, 1};  // whose time each output carries
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(ReadPixels(r.Output(k)), ReadPixels(r.files[k])) << k;
    // Both times start at 0, so the results of the reads are checked as well; two failed reads
    // would otherwise compare equal.
    double written = 0, source = 0;
    EXPECT_TRUE(GetFitsFileTime(r.Output(k), written));
    EXPECT_TRUE(GetFitsFileTime(r.files[order[k]], source));
    EXPECT_EQ(written, source) << k;
  }
}

TEST(RobustLocalNoiseTest, TrimsByTheSpreadOfTheValues) {
  const struct {
    const char* name;
    // The expected deviations divide by n - 1: 10 to 17 give sqrt(42 / 7) = 2.449. With 1000
    // included, the plain mean is 123.1 and the plain deviation about 329, so a cut at three of
    // those would keep the outlier; the spread has to come from something less sensitive.
    std::vector<double> values;
    double mean, deviation;
  } cases[] = {
      {"outlier beyond three spreads", {10, 11, 12, 13, 14, 15, 16, 17, 1000}, 13.5, 2.449},
      {"four distinct: extremes dropped", {1, 2, 2, 3, 9}, 2.333, 0.577},
      {"few distinct: all kept", {5, 5, 7, 7, 7}, 6.2, 1.095},
      {"one value", {4}, 4.0, 0.0},
      {"nothing", {}, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    const LocalNoise n = RobustLocalNoise(c.values);
    EXPECT_NEAR(n.mean, c.mean, 1e-3) << c.name;
    EXPECT_NEAR(n.deviation, c.deviation, 1e-3) << c.name;
  }
}

TEST(DrawTestTargetTest, TargetAtTheEdgeIsDrawnOnlyInsideAndPatchKeepsTheOldPixels) {
  constexpr int kW = 40, kH = 30;
  std::vector<std::uint16_t> frame(kW * kH);
  for (int i = 0; i < kW * kH; ++i) frame[i] = static_cast<std::uint16_t>(1000 + i % 7 * 3);
  const std::vector<std::uint16_t> before = frame;
  TargetPatch patch;
  // The centre goes to the nearest pixel, (2.4, 28.6) to (2, 29), which is the last row of the
  // image, so the box hangs over the left and lower edges.
  DrawTestTarget({frame, frame, kW, kH, 2.4, 28.6, 3.0, 5.0}, &patch);
  EXPECT_EQ(patch.cx, 2);
  EXPECT_EQ(patch.cy, 29);
  EXPECT_GT(frame[29 * kW + 2], before[29 * kW + 2]);
  // Box pixel (u, v) is image (cx - 15 + u, cy - 15 + v).
  EXPECT_EQ(patch.pixels[15 * 31 + 15], before[29 * kW + 2]);
  // Column 13 of the box is image x = 2 - 15 + 13 = 0 and row 0 is y = 29 - 15 = 14, the first
  // column that exists.
  EXPECT_EQ(patch.pixels[0 * 31 + 13], before[14 * kW + 0]);
  EXPECT_EQ(patch.pixels[16 * 31 + 15], 0);  // below the image: not written
  // Drawing may only add light, so a pixel that got darker, for instance by wrapping round, fails
  // here.
  for (int i = 0; i < kW * kH; ++i) EXPECT_GE(frame[i], before[i]);
}

TEST(DrawTestTargetTest, ZeroSnrAddsNothing) {
  constexpr int kW = 40, kH = 40;
  std::vector<std::uint16_t> frame(kW * kH);
  for (int i = 0; i < kW * kH; ++i) frame[i] = static_cast<std::uint16_t>(1000 + i % 11);
  const std::vector<std::uint16_t> before = frame;
  // No patch is asked for here, so this also covers the call with a null pointer.
  DrawTestTarget({frame, frame, kW, kH, 20, 20, 3.0, 0.0}, nullptr);
  EXPECT_EQ(frame, before);
}

}  // namespace
