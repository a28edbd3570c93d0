/*
 * Checks the search for fast streaks at two levels. FastRun writes a scene as FITS frames, starts
 * a whole mode 22 run of the main dialog and waits for its end, so a test can read main.fastTracks
 * as soon as the object is built. PaintedRun leaves the dialog out and hands
 * FastTracker::FindTracks images painted in memory, with callbacks that note the images asked for
 * and can stop the detection. Expected rates, angles and sky places come from the painted geometry
 * and, where Python has astropy, from its WCS.
 */
#include "tracker/fast_tracker.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "shell/runs/recording_main_window.h"
#include "shell/skyloom_dlg.h"
#include "tests/python_oracle.h"
#include "tests/simple_plate.h"
#include "tests/test_support.h"
#include "tracker/fast_streak_test_set.h"
#include "tracker/fast_tracker_params.h"
#include "tracker/fast_tracker_settings.h"
#include "tracker/synthetic_fits_set.h"

namespace {

using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;
using varnu::test::TempDir;

// A run of mode 22 (F8) over the scene's frames, written as plate-solved FITS files 60 s apart,
// with the message boxes and the main window's messages recorded.
struct FastRun {
  ScopedDataDir data;
  TempDir dir;
  MessageBoxRecorder boxes;
  FakeImageSet set;
  CSkyloomDlg main;
  RecordingMainWindow window{main};

  explicit FastRun(const StreakScene& scene, const FastTrackerSettings* stored = nullptr) {
    if (stored) {
      // Has to come before StartProcessing, since the run takes its limits from what is stored. A
      // null stored writes nothing.
      EXPECT_TRUE(SaveFastTrackerSettings(0, *stored));
    }
    main.imageSet = &set;
    main.trackerSettings2.minimumImageRuleOff = 1;
    const std::vector<std::string> paths = WriteStreakSceneFrames(dir.path().string(), scene);
    set.SetFiles(paths, scene.size, scene.size);
    main.runMode = 22;
    // The start is expected to return no text. The run can outlast this call, so without the wait
    // below a test could read the tracks before the search is done.
    EXPECT_EQ(main.StartProcessing(true), "");
    window.WaitForRunEnd();
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto& b : boxes.boxes()) texts.push_back(b.text);
    return texts;
  }
};

struct SkyMotionText {
  double rate = 0.0, pa = 0.0;
};

// Rate and position angle from (x1, y1) to (x2, y2) over seconds through astropy's WCS of the
// frames' header; nothing without astropy.
std::optional<SkyMotionText> AstropyMotion(double x1, double y1, double x2, double y2,
                                           double seconds) {
  // The matrix gives 1/3600 degree, which is 1 arcsecond, per pixel, with right ascension growing
  // towards smaller x. A shift of (48, 36) pixels in 60 s therefore prints a rate of about 60
  // arcseconds per minute.
  const std::string script = R"(
import sys
w = astropy.wcs.WCS(naxis=2)
w.wcs.ctype = ['RA---TAN', 'DEC--TAN']
w.wcs.crval = [150.0, 20.0]
w.wcs.crpix = [256.0, 256.0]
w.wcs.cd = [[-0.000277777777778, 0.0], [0.0, 0.000277777777778]]
x1, y1, x2, y2, t = map(float, sys.argv[1:])
a, b = w.pixel_to_world(x1, y1), w.pixel_to_world(x2, y2)
print(a.separation(b).arcsec / t * 60.0, a.position_angle(b).deg)
)";
  std::vector<std::string> args;
  for (double v : {x1, y1, x2, y2, seconds}) args.push_back(std::to_string(v));
  const auto out = varnu::test::PythonOutput("import astropy.wcs", script, args);
  if (!out) return std::nullopt;
  SkyMotionText m;
  std::istringstream(*out) >> m.rate >> m.pa;
  return m;
}

TEST(FastTrackerRun, AStreakAcrossSixFramesBecomesOneAcceptedTrack) {
  StreakScene scene;
  const TestStreak streak{100.0, 150.0, 48.0, 36.0};  // 60 px = 60" per minute
  scene.streaks.push_back(streak);
  FastRun run(scene);
  EXPECT_TRUE(run.window.runFinished);
  EXPECT_TRUE(run.Boxes().empty());
  ASSERT_EQ(run.main.fastTracks.size(), 1u);
  const FastTrackRecord& t = run.main.fastTracks.front();
  EXPECT_EQ(t.Accepted, 1);
  // An assertion, because HitCount - 1 is used as an index below and the oracle divides by the
  // time between the first and the last hit.
  ASSERT_GE(t.HitCount, 3);
  EXPECT_LT(t.BrightnessDiff, 10.0f);
  EXPECT_LT(t.MaxPADiff, 1.0f);
  EXPECT_NEAR(t.Rate, 60.0, 0.6);
  const int first = t.HitImage[0], last = t.HitImage[t.HitCount - 1];
  EXPECT_EQ(first, 0);
  // StartX is the first hit's x rounded to the nearest integer: 123.6 + 0.5 is cut to 124.
  EXPECT_EQ(t.StartX, static_cast<int>(t.HitX[0] + 0.5));
  // The oracle gets the centres the scene was drawn with, not the hits the tracker measured, so an
  // error in the hits shows up. Hits on images 0 and 5 would span 300 s.
  const auto oracle =
      AstropyMotion(StreakScene::CentreX(streak, first), StreakScene::CentreY(streak, first),
                    StreakScene::CentreX(streak, last), StreakScene::CentreY(streak, last),
                    60.0 * (last - first));
  // The skip stands after the checks that need no Python, so those still count where astropy is
  // missing.
  if (!oracle) GTEST_SKIP() << "no astropy";
  EXPECT_NEAR(t.Rate, oracle->rate, 0.01 * oracle->rate);
  EXPECT_NEAR(t.PA, oracle->pa, 0.5);
}

// The run searches with the limits of the stored configuration.
TEST(FastTrackerRun, TheStoredSpeedLimitKeepsOrDropsTheStreak) {
  // The streak's 60 arcseconds per minute lie outside 840 to 960 and inside 50 to 70, so the same
  // scene gives no track first and then one.
  const struct {
    double from, to;
    std::size_t tracks;
  } cases[] = {{840.0, 960.0, 0}, {50.0, 70.0, 1}};
  for (const auto& c : cases) {
    StreakScene scene;
    scene.streaks.push_back({100.0, 150.0, 48.0, 36.0});  // 60" per minute
    FastTrackerSettings stored;
    stored.LimitSpeed = 1;
    stored.SpeedStart = c.from;
    stored.SpeedStop = c.to;
    FastRun run(scene, &stored);
    EXPECT_TRUE(run.window.runFinished) << c.from;
    EXPECT_EQ(run.main.fastTracks.size(), c.tracks) << c.from;
  }
}

// Stage 5 comes also without tracks, and the run finishes.
TEST(FastTrackerRun, SetsWithoutMovingObjectsFinishWithoutTracks) {
  const struct {
    const char* name;
    int stars;
  } cases[] = {{"sky only", 0}, {"stars only", 30}};
  for (const auto& c : cases) {
    StreakScene scene;
    scene.stars = c.stars;
    FastRun run(scene);
    EXPECT_TRUE(run.window.runFinished) << c.name;
    EXPECT_TRUE(run.main.fastTracks.empty()) << c.name;
    EXPECT_EQ(run.main.GetRunProgress().status, "Processing complete.") << c.name;
  }
}

// Six frames of 256 x 256 whose significance images hold one 2-pixel wide streak moving its
// 30-pixel length a frame; aborted answers the checks before the images.
struct PaintedRun {
  static constexpr int kSize = 256, kFrames = 6;
  WCSSolution plate = varnu::test::SimplePlate(128.0, 128.0, 150.0, 20.0);
  std::vector<std::vector<std::uint16_t>> frames, significance;
  std::vector<std::uint16_t> median = std::vector<std::uint16_t>(kSize * kSize, 1000);
  std::vector<int> asked;  // images whose significance was computed
  // Refers back into this object: to the plate by its address and to the significance images
  // through the captured this. A PaintedRun must stay where it was built and not be copied or
  // moved.
  FastRunInput input;

  explicit PaintedRun(std::function<bool()> aborted) {
    for (int i = 0; i < kFrames; ++i) {
      frames.emplace_back(kSize * kSize, 1000);
      significance.emplace_back(kSize * kSize, 0);
      // Image 0 covers x 40 to 69 and image 5 x 190 to 219, so the streak stays within the 256
      // pixels. Each trail starts where the one before ended.
      for (int y = 100; y <= 101; ++y)
        for (int x = 40 + 30 * i; x < 70 + 30 * i; ++x) {
          frames.back()[y * kSize + x] = 3000;
          significance.back()[y * kSize + x] = 10;
        }
      input.frames.frames.push_back({{frames.back(), kSize, kSize}, 60.0 * i, 60.0, 1.0});
    }
    input.frames.solution = &plate;
    input.median = {median, kSize, kSize};
    input.staticThreshold = 2000;
    // Notes the images asked for, which shows a test where the detection stopped. The span is a
    // view of the member vector, which has to outlive the search.
    input.significance = [this](int image, double) {
      asked.push_back(image);
      return std::span<const std::uint16_t>(significance[std::size_t(image)]);
    };
    input.aborted = std::move(aborted);
  }
};

TEST(FastTrackerSearch, AnAbortEndsTheDetectionsAndTheRestRunsOnWhatWasFound) {
  // The predicate is true for call 5 alone; a later check gets false again.
  int checks = 0;
  // The fifth check comes before image 4: detection ends there, linking goes on.
  PaintedRun run([&] { return ++checks == 5; });
  const FastTrackList tracks = FastTracker::FindTracks(MakeFastTrackerParams({}), run.input);
  EXPECT_EQ(run.asked, (std::vector<int>{0, 1, 2, 3}));
  ASSERT_EQ(tracks.size(), 1u);
  EXPECT_EQ(tracks.front().HitCount, 4);
  EXPECT_EQ(tracks.front().Accepted, 1);
}

TEST(FastTrackerSearch, WithoutAnAbortEveryImageTakesPart) {
  PaintedRun run([] { return false; });
  const FastTrackList tracks = FastTracker::FindTracks(MakeFastTrackerParams({}), run.input);
  EXPECT_EQ(run.asked, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  ASSERT_EQ(tracks.size(), 1u);
  // Six images are searched, yet the track holds five hits, so HitCount does not tell how many
  // images took part.
  EXPECT_EQ(tracks.front().HitCount, 5);
  EXPECT_NEAR(tracks.front().Rate, 30.0, 0.01);
  EXPECT_EQ(tracks.front().StartX, static_cast<int>(tracks.front().HitX[0] + 0.5));
}

// On frames whose pointing drifts, every hit's sky place comes from its own frame's plate:
// astropy's place of the hit's pixel through that frame's WCS.
TEST(FastTrackerSearch, HitsTakeTheirSkyPlaceFromTheirOwnFramesPlate) {
  PaintedRun run([] { return false; });
  std::vector<WCSSolution> plates;
  // Drift across the motion, so that the painted trails still fit the sky motion.
  for (int k = 0; k < PaintedRun::kFrames; ++k)
    plates.push_back(varnu::test::SimplePlate(128.0, 128.0 + 2 * k, 150.0, 20.0));
  // A loop of its own, because push_back can move the plates: their addresses hold only once the
  // vector is full.
  for (int k = 0; k < PaintedRun::kFrames; ++k) run.input.frames.frames[k].solution = &plates[k];
  const FastTrackList tracks = FastTracker::FindTracks(MakeFastTrackerParams({}), run.input);
  ASSERT_EQ(tracks.size(), 1u);
  const FastTrackRecord& t = tracks.front();
  ASSERT_EQ(t.HitCount, 5);
  // The tracker's coordinates put a pixel's centre at .5, while pixel_to_world counts centres from
  // 0 and CRPIX from 1. So x = 128 is passed as 127.5, which is 128.5 in FITS terms and falls on
  // CRPIX, at right ascension 150. The second CRPIX value follows the drift of 2 pixels per image.
  const std::string script = R"(
import sys
v = [float(a) for a in sys.argv[1:]]
for i in range(0, len(v), 3):
    w = astropy.wcs.WCS(naxis=2)
    w.wcs.ctype = ['RA---TAN', 'DEC--TAN']
    w.wcs.crval = [150.0, 20.0]
    w.wcs.crpix = [128.5, 128.5 + 2 * v[i]]
    w.wcs.cd = [[-1 / 3600.0, 0.0], [0.0, 1 / 3600.0]]
    p = w.pixel_to_world(v[i + 1] - 0.5, v[i + 2] - 0.5)
    print('%.9f %.9f' % (p.ra.deg, p.dec.deg))
)";
  std::vector<std::string> args;
  for (int k = 0; k < t.HitCount; ++k)
    for (double v : {double(t.HitImage[k]), double(t.HitX[k]), double(t.HitY[k])})
      args.push_back(std::to_string(v));
  const auto out = varnu::test::PythonOutput("import astropy.wcs", script, args);
  if (!out) GTEST_SKIP() << "no astropy";
  std::istringstream lines(*out);
  for (int k = 0; k < t.HitCount; ++k) {
    double ra = 0.0, dec = 0.0;
    lines >> ra >> dec;
    // The cosine turns a difference in right ascension into a distance on the sky, about 0.94 of
    // it at declination 20. The bound of 0.01 arcseconds is a hundredth of a pixel.
    EXPECT_NEAR((t.HitRA[k] - ra) * 3600.0 * std::cos(dec * 3.14159265358979 / 180.0), 0.0, 0.01)
        << "hit " << k;
    EXPECT_NEAR((t.HitDec[k] - dec) * 3600.0, 0.0, 0.01) << "hit " << k;
  }
}

TEST(FastTrackerSearch, EachStageReportsItsProgressInOrder) {
  PaintedRun run([] { return false; });
  std::vector<std::string> stages;
  std::vector<int> detectionSteps;
  run.input.progress = [&](std::string_view stage, int index, int count) {
    // Repeated reports of a stage collapse into one entry, but a stage that comes back after
    // another is listed again, as the merging after the centroiding is.
    if (stages.empty() || stages.back() != stage) stages.emplace_back(stage);
    if (stage == "Identifying detections...") {
      EXPECT_EQ(count, 6);
      detectionSteps.push_back(index);
    }
  };
  FastTracker::FindTracks(MakeFastTrackerParams({}), run.input);
  EXPECT_EQ(stages,
            (std::vector<std::string>{
                "Identifying detections...", "Creating tracks...", "Updating track motion...",
                "Scoring tracks...", "Sorting tracks...", "Merging tracks...",
                "Centroiding tracks...", "Merging tracks...", "Computing initial position..."}));
  EXPECT_EQ(detectionSteps, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

}  // namespace
