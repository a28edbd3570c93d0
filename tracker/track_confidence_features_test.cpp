/*
 * Runs ComputeTrackConfidence on small synthetic image sets with known movers and checks the
 * class, the measured features and the refined motion against the scene's own numbers. One
 * twelve-frame set is loaded once and shared by the fixture's tests, while each call gets its own
 * stamp set. A separate drifting set covers the frames' plate solutions. The last tests repeat the
 * same calls on several threads and, where OpenCL is available, on a set held by the device, and
 * expect exactly equal features.
 */
#include "tracker/track_confidence_features.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "compute/compute_device.h"
#include "compute/compute_stack_shifts.h"
#include "compute/opencl_test_support.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/img_frame_set_loader.h"
#include "tests/test_support.h"
#include "tracker/drifting_scene_test_set.h"
#include "tracker/loaded_sky_scene_test_set.h"
#include "tracker/sky_scene_test_set.h"
#include "tracker/synthetic_fits_set.h"
#include "tracker/track_file_loader.h"

namespace {

constexpr int kFrames = 12, kSize = 128;
constexpr double kInterval = 120.0;
const MovingSource kSource{40.0, 50.0, 1.0, 0.5, 30.0};  // pixels per frame

// The scene of one moving source among stars, loaded as a set.
class LoadedScene : public LoadedSkyScene {
 public:
  // Scene() runs while the base class is still being constructed, so it has to be static and may
  // not touch members of this object.
  explicit LoadedScene(const ComputeChoicePort* owner = nullptr) : LoadedSkyScene(Scene(), owner) {}

 private:
  static SkyScene Scene() {
    SkyScene scene;
    scene.frames = kFrames;
    scene.size = kSize;
    scene.interval = kInterval;
    scene.sources = {kSource};
    return scene;
  }
};

// Rates are seconds per pixel, the inverse of the source's pixels per frame: 120 s / 1.0 px gives
// 120 along x and 120 s / 0.5 px gives 240 along y. Start and end rates are equal, so the motion
// is uniform. Only the position varies between test tracks; Track(95, 100) has the source's motion
// over empty sky.
TrackRecord Track(int x, int y) {
  TrackRecord t;
  t.X = x;
  t.Y = y;
  t.RateX = t.RateXEnd = kInterval / kSource.dx;
  t.RateY = t.RateYEnd = kInterval / kSource.dy;
  t.Peak = 2000.0;
  return t;
}

// Marker values far from this scene's true motion (1 and 2 s per pixel against 120 and 240), so a
// second refinement would show as a changed record.
TrackRecord Refined(TrackRecord t) {
  t.refined = 1;
  t.refinedX = 7;
  t.refinedY = 8;
  t.refinedRateX = 1.0;
  t.refinedRateY = 2.0;
  t.refinedRateXEnd = 3.0;
  t.refinedRateYEnd = 4.0;
  return t;
}

class TrackConfidenceFeaturesTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { scene_ = new LoadedScene; }
  static void TearDownTestSuite() {
    delete scene_;
    scene_ = nullptr;
  }
  // The default argument is evaluated at each call, so it picks up the scene made in
  // SetUpTestSuite and not the initial null pointer.
  static std::int32_t Compute(TrackRecord& track, ConfidenceFeatures& out,
                              LoadedScene* scene = scene_) {
    TrackStampSet stamps = NewStampSet(kFrames, kConfidenceStampSlots);
    return ComputeTrackConfidence(kReferenceMean, scene->first(), track, out, stamps,
                                  scene->Times(), 0);
  }
  static LoadedScene* scene_;
};
LoadedScene* TrackConfidenceFeaturesTest::scene_ = nullptr;

TEST_F(TrackConfidenceFeaturesTest, ClassesOfTracksOnARealSet) {
  ASSERT_TRUE(scene_->ok());
  // hypot(1.0, 0.5) = 1.118 pixels per 120 s, times 60, is about 0.559 per minute; pixels count as
  // arcseconds because the scene is at 1"/px.
  const double speed = std::hypot(kSource.dx, kSource.dy) / kInterval * 60.0;  // arcsec/min
  const struct {
    const char* name;
    TrackRecord track;
    int lowest, highest;
  } cases[] = {
      {"the moving source", Track(40, 50), 3, 4},
      {"already refined", Refined(Track(40, 50)), 3, 4},
      {"empty sky", Track(95, 100), 1, 1},
      {"off the image", Track(-300, 50), 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TrackRecord track = c.track;
    ConfidenceFeatures f;
    // Set to a nonzero value so that the 0 expected below proves the record was cleared, even for
    // the track off the image.
    f.TrackIndex = 5;
    const std::int32_t confidence = Compute(track, f);
    EXPECT_GE(confidence, c.lowest);
    EXPECT_LE(confidence, c.highest);
    EXPECT_EQ(f.ConfidenceClass, confidence);
    EXPECT_EQ(f.TrackIndex, 0);
    EXPECT_DOUBLE_EQ(f.TrackPeak, 2000.0 / 900.0);
    // The measured features are compared only where the track follows the source; on empty sky or
    // off the image there is no true value to hold them to.
    if (c.lowest >= 3) {
      EXPECT_NEAR(f.MeasuredRate, speed, 0.1 * speed);
      // Twelve frames make thirds of four; the middles of the first and last third, at frames 1.5
      // and 9.5, lie 8 intervals or 960 s apart.
      EXPECT_NEAR(f.ThirdsTimeSpan, 8 * kInterval, 1e-6);
      EXPECT_LT(f.LinearityResidual, 1.0);
      EXPECT_GT(f.PeakHalfMin, 15.0);
      EXPECT_LT(f.PeakHalfRatio, 2.0);
      EXPECT_NEAR(f.FwhmThirdMid, 2.35482 * 1.2, 0.5);  // the scene's sigma at 1"/px
    }
  }
}

TEST_F(TrackConfidenceFeaturesTest, RefinesTheMotionOnce) {
  ASSERT_TRUE(scene_->ok());
  TrackRecord track = Track(40, 50);
  ConfidenceFeatures f;
  Compute(track, f);
  ASSERT_EQ(track.refined, 1);
  EXPECT_NEAR(track.refinedRateX, kInterval / kSource.dx, 0.1 * kInterval / kSource.dx);
  EXPECT_NEAR(track.refinedRateY, kInterval / kSource.dy, 0.15 * kInterval / kSource.dy);
  // The thirds yield one uniform motion, so the end rates must equal the start rates exactly, not
  // just within a tolerance.
  EXPECT_EQ(track.refinedRateXEnd, track.refinedRateX);
  EXPECT_EQ(track.refinedRateYEnd, track.refinedRateY);
  // The start at the first frame's mid-exposure, half a pixel of centroid convention aside.
  const double t = 30.0 / kInterval;
  // 30 s is a quarter of the 120 s interval, so the expected start is x = 40.25, y = 50.125.
  EXPECT_NEAR(track.refinedX, kSource.x + kSource.dx * t, 1.0);
  EXPECT_NEAR(track.refinedY, kSource.y + kSource.dy * t, 1.0);

  // The whole record is compared, so a track already refined must come back with no field changed,
  // not only its motion.
  const TrackRecord before = Refined(Track(40, 50));
  TrackRecord kept = before;
  Compute(kept, f);
  EXPECT_EQ(kept, before);
}

// Frames whose pointing moves by fractions of a pixel, each with its own plate solution: the
// thirds cut along the sky refine the mover's motion on it, which the pixel grid misses.
TEST(TrackConfidenceDriftTest, ThirdsOfADriftingSetRefineTheMotionAlongTheSky) {
  DriftingScene scene({{{0.4, -0.3},
                        {0.6, 0.2},
                        {0.2, -0.5},
                        {-0.3, 0.4},
                        {0.1, -0.1},
                        {0.5, 0.3},
                        {-0.6, -0.4},
                        {-0.2, 0.5},
                        {-0.5, -0.2}}});
  // Each run starts from a fresh unrefined track: refinement happens once per track, so reusing
  // the first run's track would hide what the second measures.
  const auto refined = [&](std::span<const WCSSolution> solutions) {
    TrackRecord track = scene.Track();
    TrackStampSet stamps = NewStampSet(DriftingScene::kFrames, kConfidenceStampSlots);
    ConfidenceFeatures f;
    ComputeTrackConfidence(kReferenceMean, scene.set.frame, track, f, stamps,
                           ConfidenceTimesOf(scene.set.frame.frameSlots()), 0, solutions);
    EXPECT_EQ(track.refined, 1);
    return std::array<double, 2>{track.refinedRateX, track.refinedRateY};
  };
  const TrackRecord truth = scene.Track();
  const auto [x, y] = refined(scene.solutions);
  EXPECT_NEAR(x, truth.RateX, 0.02 * truth.RateX);
  EXPECT_NEAR(y, truth.RateY, 0.03 * truth.RateY);
  // Without solutions the stacks follow the pixel grid, and the x rate must be off by more than
  // 10%. This shows that the drift is large enough for the 2% agreement above to come from the
  // solutions.
  const auto [gridX, gridY] = refined({});
  EXPECT_GT(std::abs(gridX - truth.RateX), 0.1 * truth.RateX);
}

// With no stamp to measure, the ring counts and the residual stay at 99, the position at
// kNoStampPosition, and the track remains unrefined.
TEST_F(TrackConfidenceFeaturesTest, OffTheImageLeavesRingCountsAt99) {
  ASSERT_TRUE(scene_->ok());
  TrackRecord track = Track(-300, 50);
  ConfidenceFeatures f;
  Compute(track, f);
  EXPECT_EQ(f.RingCountMin, 99.0);
  EXPECT_EQ(f.RingCountMax, 99.0);
  EXPECT_EQ(f.ThirdX[0], kNoStampPosition);
  EXPECT_EQ(f.LinearityResidual, 99.0);
  EXPECT_EQ(track.refined, 0);
}

TEST_F(TrackConfidenceFeaturesTest, WorkersOnSeveralThreadsMatchOneThread) {
  ASSERT_TRUE(scene_->ok());
  const std::vector<TrackRecord> tracks = {Track(40, 50), Track(95, 100), Track(20, 90),
                                           Track(70, 30)};
  std::vector<ConfidenceFeatures> alone(tracks.size()), together(tracks.size());
  // This pass must come before the workers: its first call brings the set's median and spread
  // stacks into being, which may not happen on several threads at once.
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    TrackRecord t = tracks[i];
    Compute(t, alone[i]);
  }
  {
    // The inner scope joins the jthreads at its end, so the results are complete before they are
    // compared. Each worker has its own track copy and writes its own element of a vector that is
    // already at full size.
    std::vector<std::jthread> workers;
    for (std::size_t i = 0; i < tracks.size(); ++i)
      workers.emplace_back([&, i] {
        TrackRecord t = tracks[i];
        Compute(t, together[i]);
      });
  }
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(together[i].ConfidenceClass, alone[i].ConfidenceClass);
    EXPECT_EQ(together[i].PeakFull, alone[i].PeakFull);
    EXPECT_EQ(together[i].MeasuredRate, alone[i].MeasuredRate);
    EXPECT_EQ(together[i].BlobCountMid, alone[i].BlobCountMid);
  }
}

TEST_F(TrackConfidenceFeaturesTest, SetOnTheDeviceGivesTheSameFeatures) {
  ASSERT_TRUE(scene_->ok());
  DeviceTestContext context;
  VARNU_SKIP_WITHOUT_OPENCL(context);
  // Declared after context, so it is destroyed first and its device owner outlives it.
  LoadedScene onDevice(&context.owner());
  ASSERT_TRUE(onDevice.onDevice());
  for (const TrackRecord& track : {Track(40, 50), Track(95, 100)}) {
    // Separate copies, because each call may refine its track; comparing them at the end also
    // checks that both sets gave the same refined motion.
    TrackRecord a = track, b = track;
    ConfidenceFeatures cpu, device;
    EXPECT_EQ(Compute(b, device, &onDevice), Compute(a, cpu));
    EXPECT_EQ(device.PeakFull, cpu.PeakFull);
    EXPECT_EQ(device.PeakThirdMin, cpu.PeakThirdMin);
    EXPECT_EQ(device.BlobCountMax, cpu.BlobCountMax);
    EXPECT_EQ(device.AnnulusThirdMid, cpu.AnnulusThirdMid);
    EXPECT_EQ(b, a);
  }
}

}  // namespace
