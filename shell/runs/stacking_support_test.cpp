#include "improc/stacking_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "imagemodel/img_frame.h"
#include "improc/calibration_test_files.h"
#include "shell/skyloom_dlg.h"
#include "tracker/recording_main_window.h"
#include "tracker/synthetic_fits_set.h"

namespace {

namespace fs = std::filesystem;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::TempDir;

// A main dialog over frames of size x size pixels, frame after frame, taken interval apart.
struct StackingRun {
  ScopedDataDir data;
  TempDir dir;
  varnu::test::MessageBoxRecorder boxes;
  FakeImageSet set;
  CSkyloomDlg main;
  RecordingMainWindow window{main};

  StackingRun(const std::vector<std::uint16_t>& pixels, int frames, int size, double interval) {
    main.imageSet = &set;
    set.SetFiles(WriteFitsFrames(dir.str(), pixels, {frames, size, interval}, false), size, size);
  }
  // The run goes in the temporary folder, where run mode 6 writes its pattern.
  void Run(int mode) {
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    main.runMode = mode;
    main.StartProcessing(true);
    window.WaitForRunEnd();
    fs::current_path(before);
  }
};

// Run mode 6 as the false-alarm evaluation starts it: the pairs exchange their pixels before
// the tracker starts, and the pattern is written to the current folder.
TEST(SwapIndicesRun, TenFramesExchangePixelsInPairsAndWriteThePattern) {
  constexpr int kFrames = 10, kSize = 24;
  std::vector<std::uint16_t> pixels;
  for (int k = 0; k < kFrames; ++k) pixels.insert(pixels.end(), kSize * kSize, 100 * (k + 1));
  StackingRun r(pixels, kFrames, kSize, 120.0);
  r.Run(6);

  const std::vector<unsigned char> file = ReadFileBytes(r.dir.path() / "swap_indices.txt");
  EXPECT_EQ(std::string(file.begin(), file.end()), "0,9\r\n1,5\r\n2,8\r\n3,6\r\n4,7\r\n");
  ASSERT_EQ(r.main.runFrames.size(), std::size_t(kFrames));
  const int holds[kFrames] = {9, 5, 8, 6, 7, 1, 3, 4, 2, 0};  // whose pixels each frame has
  for (int k = 0; k < kFrames; ++k) {
    const auto p = r.main.runFrames[k]->pixels();
    EXPECT_TRUE(std::all_of(p.begin(), p.begin() + kSize * kSize, [&](std::uint16_t v) {
      return v == 100 * (holds[k] + 1);
    })) << k;
  }
}

// Run mode 5 with one grid point: where each frame's target lands.
TEST(TargetInjectionRun, TargetMovesByRoundedRatesOrStaysWithAZeroRate) {
  const struct {
    const char* name;
    double xRate, yRate;
    std::vector<std::pair<int, int>> peaks;  // per frame, at 0, 50 and 100 s
  } cases[] = {
      {"half a pixel rounds away from zero", 100, -100, {{12, 10}, {13, 9}, {13, 9}}},
      {"a zero rate fixes the target", 0, 100, {{12, 10}, {12, 10}, {12, 10}}},
  };
  constexpr int kFrames = 3, kSize = 24;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StackingRun r(std::vector<std::uint16_t>(kFrames * kSize * kSize, 100), kFrames, kSize, 50.0);
    CSkyloomDlg& main = r.main;
    main.targetInjection = {1000.0, c.xRate, c.yRate, 3.0, 5, 5, 12, 10, 1, 1, false, false};
    r.Run(5);
    ASSERT_EQ(main.runFrames.size(), std::size_t(kFrames));
    for (int k = 0; k < kFrames; ++k) {
      const auto px = main.runFrames[k]->pixels();
      const auto peak = std::max_element(px.begin(), px.begin() + kSize * kSize) - px.begin();
      EXPECT_EQ(std::pair(int(peak % kSize), int(peak / kSize)), c.peaks[k]) << k;
      EXPECT_EQ(px[peak], 1100) << k;
    }
  }
}

}  // namespace
