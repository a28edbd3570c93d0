#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "tests/simple_plate.h"
#include "tracker/loaded_sky_scene_test_set.h"
#include "tracker/stamp_measures.h"
#include "tracker/track_confidence_features.h"

namespace {

constexpr int kFrames = 12, kSize = 256;
constexpr double kInterval = 120.0;
// The automatic run reports tracks of this class and above.
constexpr std::int32_t kReported = 3;

// Faint to bright, far enough apart that no stamp shows another.
const std::array<MovingSource, 3> kMovers = {
    {{50.0, 48.0, 1.0, 0.5, 4.5}, {60.0, 128.0, 0.9, -0.4, 6.0}, {55.0, 205.0, 1.1, 0.3, 20.0}}};

// A night of frames each aimed on its own, by drift pixels rms along each axis, and each plate
// solved on its own: the solutions scatter by a fiftieth of a pixel even without drift.
class DriftingNight {
 public:
  explicit DriftingNight(double drift) : pointing_(Pointing(drift)), set_(Scene(pointing_)) {
    std::mt19937 random(77);
    std::normal_distribution<double> scatter(0.0, 0.02);
    for (const auto& [dx, dy] : pointing_)
      solutions_.push_back(varnu::test::SimplePlate(
          kSize / 2.0 + dx + scatter(random), kSize / 2.0 + dy + scatter(random), 150.0, 20.0));
  }

  bool ok() const { return set_.ok(); }

  // The class of the mover's track as the search gives it: its place on the first frame's
  // pixels, its rates and the peak of its stack on the pixel grid.
  std::int32_t Confidence(const MovingSource& mover) {
    TrackRecord track;
    track.X = static_cast<std::int32_t>(std::lround(mover.x + pointing_[0][0]));
    track.Y = static_cast<std::int32_t>(std::lround(mover.y + pointing_[0][1]));
    track.RateX = track.RateXEnd = kInterval / mover.dx;
    track.RateY = track.RateYEnd = kInterval / mover.dy;
    track.Peak = GridPeak(track);
    TrackStampSet stamps = NewStampSet(kFrames, kConfidenceStampSlots);
    ConfidenceFeatures f;
    return ComputeTrackConfidence(kReferenceMean, set_.first(), track, f, stamps, set_.Times(), 0,
                                  solutions_);
  }

 private:
  static std::vector<std::array<double, 2>> Pointing(double drift) {
    std::vector<std::array<double, 2>> pointing(kFrames);
    std::mt19937 random(2027);
    std::normal_distribution<double> offset(0.0, drift > 0.0 ? drift : 1.0);
    if (drift > 0.0)
      for (auto& p : pointing) p = {offset(random), offset(random)};
    return pointing;
  }

  static SkyScene Scene(const std::vector<std::array<double, 2>>& pointing) {
    SkyScene scene;
    scene.frames = kFrames;
    scene.size = kSize;
    scene.interval = kInterval;
    scene.stars = 40;
    // The sample night's sky, noise and seeing.
    scene.sky = 1000.0;
    scene.readNoise = 10.0;
    scene.sigma = 1.6;
    scene.sources.assign(kMovers.begin(), kMovers.end());
    scene.pointing = pointing;
    return scene;
  }

  // Nine times the middle 3 x 3 mean of the normalised stack of all frames on the pixel grid.
  double GridPeak(const TrackRecord& track) {
    TrackStampSet stamps = NewStampSet(kFrames, 1);
    BuildTrackStamps(kReferenceMean, set_.first(), track, stamps, 0, 1, true, 0);
    return 9.0 * MeanOfBlock3x3(stamps.Frame(0), stamps.radius, stamps.radius);
  }

  std::vector<std::array<double, 2>> pointing_;
  LoadedSkyScene set_;
  std::vector<WCSSolution> solutions_;
};

// Pointing drift costs a faint mover no more confidence than the light it smears: each mover
// keeps the class it had before the stamps followed the sky, or one class less under drift, and
// stays reported.
TEST(DriftingNightConfidenceTest, MoversKeepTheirClassUnderPointingDrift) {
  const struct {
    double drift;
    // By mover, faint to bright: the classes of these nights' stamps cut on the frames' pixel
    // grid, before the stamps followed the sky. Without following it, drift left the faint one at
    // None.
    std::array<std::int32_t, 3> before;
  } nights[] = {{0.0, {4, 4, 4}}, {0.35, {1, 4, 4}}};
  for (const auto& night : nights) {
    DriftingNight n(night.drift);
    ASSERT_TRUE(n.ok());
    for (std::size_t i = 0; i < kMovers.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "SNR " << kMovers[i].snr << ", drift " << night.drift);
      const std::int32_t confidence = n.Confidence(kMovers[i]);
      EXPECT_GE(confidence, kReported);
      if (night.drift == 0.0)
        EXPECT_EQ(confidence, night.before[i]);
      else
        EXPECT_GE(confidence, night.before[i] - 1);
    }
  }
}

}  // namespace
