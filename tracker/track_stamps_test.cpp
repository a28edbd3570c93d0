#include "tracker/track_stamps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "compute/compute_stack_shifts.h"
#include "imagemodel/img_frame_test_set.h"
#include "tracker/drifting_scene_test_set.h"

namespace {

constexpr std::int32_t kR = kMinStampRadius, kSide = 2 * kR + 1;

TEST(TrackStampsTest, SplitRange) {
  const struct {
    int count, part, parts, first, last;
  } cases[] = {
      {10, 0, 3, 0, 3},  {10, 1, 3, 4, 6}, {10, 2, 3, 7, 9}, {10, 3, 3, 10, 10},
      {12, 1, 2, 6, 11}, {7, 0, 1, 0, 6},  {2, 2, 3, 2, 1},  // an empty part
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " " << c.part << "/" << c.parts);
    const ItemRange r = SplitRange(c.count, c.part, c.parts);
    EXPECT_EQ(r.first, c.first);
    EXPECT_EQ(r.last, c.last);
  }
}

TEST(TrackStampsTest, StampIndex) {
  const struct {
    int part, parts;
    bool normalised;
    int slot;
  } cases[] = {
      {0, 1, true, 0},  {0, 2, true, 1},   {1, 2, true, 2},   {0, 3, true, 3},
      {1, 3, true, 4},  {2, 3, true, 5},   {0, 2, false, 6},  {1, 2, false, 7},
      {0, 3, false, 8}, {1, 3, false, 9},  {2, 3, false, 10}, {0, 1, false, -1},
      {2, 2, true, -1}, {3, 3, false, -1}, {0, 4, true, -1},  {-1, 2, true, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StampIndex(c.part, c.parts, c.normalised), c.slot)
        << c.part << "/" << c.parts << (c.normalised ? " normalised" : " raw");
}

TEST(TrackStampsTest, NewStampSetSizes) {
  const TrackStampSet set = NewStampSet(7, 11, -1);
  EXPECT_EQ(set.radius, kR);
  EXPECT_EQ(set.shifts.x0.size(), 7u);
  ASSERT_EQ(set.stamps.size(), 11u);
  EXPECT_EQ(set.stamps[10].pixels.size(), std::size_t(kSide) * kSide);
  EXPECT_EQ(NewStampSet(1, 1, 40).Side(), 81);
}

void PutGaussian(TrackStamp& stamp, double cx, double cy) {
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      stamp.pixels[std::size_t(y) * kSide + x] = static_cast<std::uint16_t>(
          100.0 + 3000.0 * std::exp(-((x - cx) * (x - cx) + (y - cy) * (y - cy)) / 4.5));
}

TEST(TrackStampsTest, PsfAndCentroidOfAStamp) {
  TrackStampSet set = NewStampSet(1, 2);
  PutGaussian(set.stamps[0], 35.0, 30.0);
  set.stamps[0] = {set.stamps[0].pixels, true, 100, 200};
  set.stamps[1].x = -40;  // its centre is off the image: not valid

  const StampPsf psf = MeasureStampPsf(set.Frame(0));
  EXPECT_NEAR(psf.at.x, 35.5, 0.1);
  EXPECT_NEAR(psf.at.y, 30.5, 0.1);
  EXPECT_FALSE(psf.contrast.has_value());
  const StampPoint image = MeasureStampCentroid(set, 0);
  EXPECT_NEAR(image.x, 35.5 - kR + 100, 0.1);
  EXPECT_NEAR(image.y, 30.5 - kR + 200, 0.1);
  const StampPoint none = MeasureStampCentroid(set, 1);
  EXPECT_EQ(none.x, kNoStampPosition);
  EXPECT_EQ(none.y, kNoStampPosition);

  // A flat square of 500 on 100: the border has no spread, so the contrast is 500 - 100.
  TrackStamp flat{std::vector<std::uint16_t>(kSide * kSide, 100), true, 0, 0};
  for (int y = kR - 4; y <= kR + 4; ++y)
    for (int x = kR - 4; x <= kR + 4; ++x) flat.pixels[std::size_t(y) * kSide + x] = 500;
  const StampPsf square = MeasureStampPsf({flat.pixels, kSide, kSide}, true);
  ASSERT_TRUE(square.contrast.has_value());
  EXPECT_DOUBLE_EQ(*square.contrast, 400.0);
}

// A spot of 1000 on 100, moving 2 pixels right per frame from (30, 30); frames 10 s apart.
constexpr int kWidth = 80, kHeight = 60;
std::unique_ptr<FrameOnTestSet> SpotSet(int frames, std::uint16_t sky = 100) {
  auto set = std::make_unique<FrameOnTestSet>(frames, kWidth, kHeight, [sky](int k, int x, int y) {
    const bool spot = std::abs(x - (30 + 2 * k)) <= 1 && std::abs(y - 30) <= 1;
    return static_cast<std::uint16_t>(spot && sky > 1 ? 1000 : sky);
  });
  set->frame.SetSize(kWidth, kHeight);
  return set;
}

TrackRecord SpotTrack(int x = 30) {
  TrackRecord t;
  t.X = x;
  t.Y = 30;
  t.RateX = t.RateXEnd = 5.0;  // seconds per pixel
  t.RateY = t.RateYEnd = 1e9;
  return t;
}

TEST(TrackStampsTest, BuildTrackStamps) {
  const struct {
    const char* name;
    int frames;
    std::uint16_t sky;
    int trackX, part, parts;
    bool valid;
    int x;                        // stamp centre on the image
    std::uint16_t centre, aside;  // at the stamp centre and 5 pixels to its left
  } cases[] = {
      {"first half follows the motion", 6, 100, 30, 0, 2, true, 32, 1000, 100},
      {"last third", 6, 100, 30, 2, 3, true, 39, 1000, 100},
      {"no usable sample", 6, 1, 30, 0, 2, true, 32, 0, 0},
      {"an empty third", 2, 100, 30, 2, 3, true, 32, 0, 0},
      {"centre off the image", 6, 100, -50, 0, 2, false, -48, 100, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto set = SpotSet(c.frames, c.sky);
    TrackStampSet stamps = NewStampSet(c.frames, 11);
    BuildTrackStamps(kReferenceMean, set->frame, SpotTrack(c.trackX), stamps, c.part, c.parts,
                     false, StampIndex(c.part, c.parts, false));
    const TrackStamp& s = stamps.stamps[StampIndex(c.part, c.parts, false)];
    EXPECT_EQ(s.valid, c.valid);
    EXPECT_EQ(s.x, c.x);
    EXPECT_EQ(s.y, 30);
    if (!c.valid) continue;  // whatever lies beyond the edge
    EXPECT_EQ(s.pixels[std::size_t(kR) * kSide + kR], c.centre);
    EXPECT_EQ(s.pixels[std::size_t(kR) * kSide + kR - 5], c.aside);
    const bool lit = std::any_of(s.pixels.begin(), s.pixels.end(), [](auto v) { return v > 0; });
    EXPECT_EQ(lit, c.centre > 0);
  }
}

TEST(TrackStampsTest, NormalisedStampShowsTheSourceAboveTheSetsNoise) {
  // Sky with a spread of a few counts per pixel over time; a one-pixel spot lights each pixel
  // of its path once, so the set's median and spread there are the sky's.
  auto set = std::make_unique<FrameOnTestSet>(6, kWidth, kHeight, [](int k, int x, int y) {
    const bool spot = x == 30 + 2 * k && y == 30;
    return static_cast<std::uint16_t>(spot ? 1000 : 100 + (k + x + y) % 5);
  });
  set->frame.SetSize(kWidth, kHeight);
  TrackStampSet stamps = NewStampSet(6, 11);
  BuildTrackStamps(kReferenceMean, set->frame, SpotTrack(), stamps, 0, 1, true, 0);
  const PixelFrame f = stamps.Frame(0);
  EXPECT_GT(f.At(kR, kR), 10000);  // (1000 - about 102) / spread x 100
  EXPECT_LT(f.At(kR - 10, kR), 200);
}

// Drift between frames changes neither stamp form: with each frame's own solution the stamps of
// a set whose pointing moves by whole pixels are those of the set held still, moved by the first
// frame's drift; the raw ones centre on the mover's place at the part's middle time.
TEST(TrackStampsTest, StampsOfADriftingSetFollowTheSky) {
  const DriftingScene::Drift drift = {
      {{1, -2}, {-1, 1}, {2, 0}, {0, -1}, {1, 1}, {-2, 0}, {0, 2}, {1, -1}, {-1, 0}}};
  // Stepped: the normalised stamps made together, each frame read on its own grid.
  const struct {
    int part, parts;
    bool normalised, stepped;
  } cases[] = {{0, 3, false, false}, {2, 3, false, false}, {0, 1, true, false},
               {0, 3, true, false},  {1, 3, true, false},  {2, 3, true, false},
               {0, 1, true, true},   {0, 2, true, true},   {2, 3, true, true}};
  DriftingScene still(DriftingScene::Drift{}), drifting(drift);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.part << "/" << c.parts << (c.normalised ? " normalised" : " raw")
                 << (c.stepped ? " stepped" : ""));
    const std::int32_t slot = c.stepped ? StampIndex(c.part, c.parts, true) : 0;
    const auto stamps = [&](DriftingScene& s, std::span<const WCSSolution> solutions) {
      TrackStampSet set = NewStampSet(DriftingScene::kFrames, slot + 1);
      const StampPart part{c.part, c.parts};
      if (c.stepped)
        BuildNormalisedStamps(kReferenceMean, s.set.frame, s.Track(), set, {&part, 1}, solutions);
      else
        BuildTrackStamps(kReferenceMean, s.set.frame, s.Track(), set, c.part, c.parts, c.normalised,
                         0, solutions);
      return set;
    };
    const TrackStampSet held = stamps(still, {}), moved = stamps(drifting, drifting.solutions);
    EXPECT_EQ(moved.stamps[slot].x, held.stamps[slot].x + drift[0][0]);
    EXPECT_EQ(moved.stamps[slot].y, held.stamps[slot].y + drift[0][1]);
    // The stamp reaches past the frames' edges, which the drift moves: its middle is compared.
    const PixelFrame a = held.Frame(slot), b = moved.Frame(slot);
    for (int y = kR - 15; y <= kR + 15; ++y)
      for (int x = kR - 15; x <= kR + 15; ++x) ASSERT_EQ(b.At(x, y), a.At(x, y)) << x << ", " << y;
    if (c.normalised) continue;
    const ItemRange range = SplitRange(DriftingScene::kFrames, c.part, c.parts);
    const double middle = (range.first + range.last) / 2.0;
    const StampPoint at = MeasureStampCentroid(held, 0);
    EXPECT_NEAR(at.x, DriftingScene::MoverX(middle) + kPixelCentre, 0.05);
    EXPECT_NEAR(at.y, DriftingScene::MoverY(middle) + kPixelCentre, 0.05);
  }
}

}  // namespace
