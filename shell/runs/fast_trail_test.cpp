// A detection's trail against the motion of a track: records as the detection measures real
// trails, and a grid of injected streak targets linked into tracks.

#include "tracker/fast_trail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "imagemodel/img_frame.h"
#include "shell/runs/recording_main_window.h"
#include "shell/skyloom_dlg.h"
#include "tests/test_support.h"
#include "tracker/fast_streak_test_set.h"
#include "tracker/fast_tracker_params.h"
#include "tracker/synthetic_fits_set.h"
#include "tracker/test_target.h"
#include "tracker/test_target_settings.h"

namespace {

namespace fs = std::filesystem;
using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;
using varnu::test::TempDir;

FastDetection Record(int minX, int maxX, int minY, int maxY, int pixels, int end1X, int end1Y,
                     int end2X, int end2Y) {
  FastDetection d;
  d.MinX = minX, d.MaxX = maxX, d.MinY = minY, d.MaxY = maxY;
  d.PixelCount = pixels;
  d.End1X = end1X, d.End1Y = end1Y, d.End2X = end2X, d.End2Y = end2Y;
  return d;
}

TEST(FastTrailTest, ATrailAgreesOnlyWithTheMotionThatDrawsItInOneExposure) {
  FastTrackerParams p = MakeFastTrackerParams({});
  p.Exposure = 60.0;
  p.PixelScale = 1.0;
  p.Width = p.Height = 1024;
  // 60"/min for 60 s at 1"/px: 60 pixels along (59, 12), and along (48, 36).
  const FastDetection grid = Record(131, 197, 273, 294, 713, 131, 274, 197, 290);
  const FastDetection streak = Record(171, 229, 127, 173, 874, 171, 129, 229, 168);
  // A star-like blob of a slow mover.
  const FastDetection blob = Record(400, 412, 300, 312, 140, 400, 306, 412, 305);
  FastDetection atEdge = streak;
  for (int* x : {&atEdge.MinX, &atEdge.MaxX, &atEdge.End1X, &atEdge.End2X}) *x -= 165;
  const struct {
    const char* name;
    const FastDetection& d;
    double rate, dx, dy;
    bool agrees;
  } cases[] = {
      {"its own motion", grid, 60.0, 59.0, 12.0, true},
      {"the same motion backwards", grid, 60.0, -59.0, -12.0, true},
      {"a hop to the next row", grid, 42.7, -41.0, 12.0, false},
      {"twice as fast", grid, 120.0, 59.0, 12.0, false},
      {"half as fast", grid, 30.0, 59.0, 12.0, false},
      {"turned by 20 degrees", grid, 60.0, 59.0, 33.0, false},
      {"a steeper trail, its own motion", streak, 60.0, 48.0, 36.0, true},
      {"a steeper trail, a hop", streak, 296.0, 250.0, 160.0, false},
      {"cut by the frame's edge", atEdge, 120.0, 48.0, 36.0, true},
      {"cut by the edge but turned", atEdge, 120.0, 36.0, 48.0, false},
      {"a blob, slowly", blob, 0.5, 0.0, -1.0, true},
      {"a blob, no direction", blob, 3.0, 0.0, 0.0, true},
      {"a blob at a streak's rate", blob, 60.0, 59.0, 12.0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TrailAgreesWithMotion(p, c.d, c.rate, c.dx, c.dy), c.agrees) << c.name;
}

// Where a grid target's trail starts on frame 0 and how it moves.
struct TargetPath {
  double x = 0, y = 0;
  double vx = 0, vy = 0;  // pixels per second
};

// Seven frames of an empty sky, 60 s apart and 60 s long, with a 5 x 5 grid of test targets
// drawn in by run mode 13 as 60"/min streaks, each on a path of its own.
struct InjectedGrid {
  ScopedDataDir data;
  TempDir dir;
  MessageBoxRecorder boxes;
  StreakScene scene;
  TestTargetSettings grid;
  std::vector<std::string> frames;  // with the targets
  std::vector<TargetPath> targets;
  double interval = 60.0, exposure = 60.0;

  InjectedGrid() {
    scene.size = 1024;
    scene.frames = 7;
    scene.stars = 0;
    grid.NumX = grid.NumY = 5;
    grid.SpacingX = grid.SpacingY = 100;
    grid.Speed = 60.0;
    grid.PA = 281.3;  // a step of (59, 12) pixels a frame: no two targets share a path
    grid.SNR = 3.0;
    grid.SimulateStreak = 1;
    EXPECT_TRUE(SaveTestTargetSettings(grid));
    const std::string images = dir.str() + "/images";
    fs::create_directories(images);
    const std::vector<std::string> files = WriteFitsFrames(
        images, StreakScenePixels(scene),
        {.frames = scene.frames, .size = scene.size, .interval = interval, .exposure = exposure});
    FakeImageSet set;
    CSkyloomDlg main;
    RecordingMainWindow window{main};
    main.imageSet = &set;
    set.SetFiles(files, scene.size, scene.size);
    main.runMode = 13;
    main.StartProcessing(true);
    window.WaitForRunEnd();
    if (main.runFrames.empty()) return;
    const ImgFrame& first = *main.runFrames.front();
    const ImgFrame& last = *main.runFrames.back();
    const MotionVector m = TestTargetMotion(grid, first, last.obsTime() - first.obsTime());
    const double vx = 1.0 / m.rateX, vy = 1.0 / m.rateY;
    const double before = (first.obsTime() - last.obsTime()) / 2.0;  // frame 0 from mid-time
    const TestTargetGridOrigin origin = GridOrigin(grid, scene.size, scene.size);
    for (int r = 0; r < grid.NumY; ++r)
      for (int c = 0; c < grid.NumX; ++c)
        targets.push_back({origin.x + c * grid.SpacingX + vx * before,
                           origin.y + r * grid.SpacingY + vy * before, vx, vy});
    for (const std::string& f : files)
      frames.push_back(first.outputFolder + "/" + fs::path(f).filename().string());
    main.ResetProcessing();
  }
  // The target whose trail on image lies within 10 pixels of (x, y) by its centre; -1 for none.
  int TargetAt(double x, double y, int image) const {
    for (std::size_t k = 0; k < targets.size(); ++k) {
      const TargetPath& t = targets[k];
      const double seconds = interval * image + exposure / 2.0;
      if (std::hypot(x - t.x - t.vx * seconds, y - t.y - t.vy * seconds) < 10.0)
        return static_cast<int>(k);
    }
    return -1;
  }
};

TEST(FastTrailTest, EveryStreakOfAnInjectedGridIsOneTrackOfItsOwnHits) {
  InjectedGrid injected;
  ASSERT_EQ(injected.targets.size(), 25u);
  FakeImageSet set;
  CSkyloomDlg main;
  RecordingMainWindow window{main};
  main.imageSet = &set;
  main.trackerSettings2.minimumImageRuleOff = 1;
  set.SetFiles(injected.frames, injected.scene.size, injected.scene.size);
  main.runMode = 22;
  ASSERT_EQ(main.StartProcessing(true), "");
  window.WaitForRunEnd();
  std::set<int> found;
  for (const FastTrackRecord& t : main.fastTracks) {
    const int target = injected.TargetAt(t.HitX[0], t.HitY[0], t.HitImage[0]);
    std::string hits;
    bool own = target >= 0;
    for (int k = 0; k < t.HitCount; ++k) {
      hits += " image " + std::to_string(t.HitImage[k]) + " (" + std::to_string(int(t.HitX[k])) +
              ", " + std::to_string(int(t.HitY[k])) + ")";
      own = own && injected.TargetAt(t.HitX[k], t.HitY[k], t.HitImage[k]) == target;
    }
    EXPECT_TRUE(own) << t.Rate << "\"/min:" << hits;
    EXPECT_NEAR(t.Rate, 60.0, 1.0) << hits;
    if (own) found.insert(target);
  }
  EXPECT_EQ(main.fastTracks.size(), 25u);
  EXPECT_EQ(found.size(), 25u);
}

}  // namespace
