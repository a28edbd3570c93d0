/*
 * Tests the position of a fast track on an image and the find distances made from it. Small
 * helpers build frames that carry just a time and an exposure, and one track with three hits, so
 * the expected positions can be worked out by hand from time differences and velocities.
 */
#include "review/fast_track_find.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/positional_astronomy.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/wcs_solution.h"

namespace {

// Frames taken at these times (seconds); a null entry is an image that is missing.
std::vector<std::unique_ptr<ImgFrame>> Frames(const std::vector<double>& times) {
  std::vector<std::unique_ptr<ImgFrame>> frames;
  for (double t : times) {
    if (t < 0) {
      // An empty pointer still takes up its place, so the images after a missing one keep their
      // numbers.
      frames.emplace_back();
      continue;
    }
    auto f = std::make_unique<ImgFrame>();
    f->SetObsTime(t);
    f->SetExposure(30.0);
    frames.push_back(std::move(f));
  }
  return frames;
}

// Hits on images 3, 4 and 5 (indexes 2, 3, 4), moving 0.05 px/s in X and -0.02 in Y.
FastTrackRecord Track() {
  FastTrackRecord t;
  t.HitCount = 3;
  // The last two entries lie past HitCount. If they were read, their index 0 would claim a hit at
  // (0, 0) on image 1, which the extrapolation case for that image would expose.
  t.HitImage = {2, 3, 4, 0, 0};
  t.HitX = {100.3f, 106.7f, 113.2f, 0, 0};
  t.HitY = {50.2f, 47.6f, 45.1f, 0, 0};
  t.VelX = 0.05;
  t.VelY = -0.02;
  return t;
}

TEST(FastTrackFindTest, PositionOnAnImageFromAHitOrExtrapolatedFromTheFirst) {
  // The images are 60 s apart, so the first hit, on index 2, lies at 120 s.
  const auto frames = Frames({0, 60, 120, 180, 240, 300});
  const FastTrackRecord t = Track();
  struct Case {
    int image;
    double x, y;
  };
  const Case cases[] = {
      {4, 106.7f, 47.6f},               // the hit as stored, not rounded
      {3, 100.3f, 50.2f},               // the first hit's own image
      {1, std::trunc(100.3 - 6 + 0.5),  // 120 s before the first hit: X0 - 6, rounded
       std::trunc(50.2 + 2.4 + 0.5)},
      {6, std::trunc(100.3 + 9 + 0.5), std::trunc(50.2 - 3.6 + 0.5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    const auto at = review::FastTrackPositionOnImage(t, frames, c.image);
    ASSERT_TRUE(at);
    EXPECT_DOUBLE_EQ(at->x, c.x);
    EXPECT_DOUBLE_EQ(at->y, c.y);
  }
  // The same case as a plain number: 100.3 - 120 * 0.05 = 94.3, which rounds to 94.
  EXPECT_EQ(review::FastTrackPositionOnImage(t, frames, 1)->x, 94.0);
  // Numbers 0 and 7 lie just outside the six images on either side.
  EXPECT_FALSE(review::FastTrackPositionOnImage(t, frames, 0));
  EXPECT_FALSE(review::FastTrackPositionOnImage(t, frames, 7));
}

TEST(FastTrackFindTest, AFirstHitOnAMissingImageMeasuresFromTheOrigin) {
  // The missing image is index 2, where the track has its first hit. Image 2 is loaded but holds
  // no hit, so a position there needs the time of the missing image.
  const auto frames = Frames({0, 60, -1, 180});
  const auto at = review::FastTrackPositionOnImage(Track(), frames, 2);
  ASSERT_TRUE(at);
  EXPECT_EQ(at->x, 0.0);
  EXPECT_EQ(at->y, 0.0);
  EXPECT_FALSE(review::FastTrackPositionOnImage(Track(), frames, 3));  // the missing one
}

TEST(FastTrackFindTest, PixelDistanceIsStoredPlusOneAndOutsideImagesLeaveTheTrack) {
  const auto frames = Frames({0, 60, 120, 180, 240});
  FastTrackRecord t = Track();
  t.HitX[0] = 10;
  t.HitY[0] = 20;
  ASSERT_TRUE(review::FastTrackPixelDistance(t, frames, 3, 10, 20));
  EXPECT_EQ(t.MatchValue, 1.0);
  // Offsets of 3 and 4 pixels from the hit at (10, 20) make a distance of 5, stored as 6.
  EXPECT_DOUBLE_EQ(*review::FastTrackPixelDistance(t, frames, 3, 13, 24), 6.0);
  EXPECT_FALSE(review::FastTrackPixelDistance(t, frames, 9, 0, 0));
  // The failed call for image 9 left the 6 from the call before it.
  EXPECT_DOUBLE_EQ(t.MatchValue, 6.0);
}

TEST(FastTrackFindTest, SkyDistanceInArcminThroughTheFirstImagesPlate) {
  WCSSolution plate;
  plate.kind = 1;
  plate.CRPIX1 = 100;
  plate.CRPIX2 = 100;
  plate.CRVAL1 = 150;
  plate.CRVAL2 = 20;
  // One arcsecond per pixel on both axes, with right ascension growing toward smaller X.
  plate.CD1_1 = -1.0 / 3600;
  plate.CD2_2 = 1.0 / 3600;
  plate.ComputeCdInverse();
  const auto frames = Frames({0, 60, 120});
  FastTrackRecord t = Track();
  // The first hit is placed on the reference pixel, and image 3 is its own image, so the
  // measurement starts at (100, 100) without extrapolation.
  t.HitX[0] = 100;
  t.HitY[0] = 100;
  const SkyPosition at = plate.PixelToSky(100, 100);
  const SkyPosition away = plate.PixelToSky(100, 220);  // 120 px north: 2 arcmin
  ASSERT_TRUE(review::FastTrackSkyDistance(plate, t, frames, 3, away.ra, away.dec));
  EXPECT_NEAR(t.MatchValue, 1.0 + 2.0, 1e-6);
  EXPECT_NEAR(t.MatchValue - 1.0, AngularSeparationArcsec(at.ra, at.dec, away.ra, away.dec) / 60.0,
              1e-12);
}

}  // namespace
