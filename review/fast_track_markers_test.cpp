#include "review/fast_track_markers.h"

#include <gtest/gtest.h>

#include <vector>

#include "imagemodel/img_frame.h"
#include "imagemodel/wcs_solution.h"

namespace {

using review::MidExposureRule;

// 1 arcsec per pixel, north up.
WCSSolution Plate() {
  WCSSolution plate;
  plate.kind = 1;
  plate.CRPIX1 = 100;
  plate.CRPIX2 = 100;
  plate.CRVAL1 = 150;
  plate.CRVAL2 = 20;
  plate.CD1_1 = -1.0 / 3600;
  plate.CD2_2 = 1.0 / 3600;
  plate.ComputeCdInverse();
  return plate;
}

std::vector<std::unique_ptr<ImgFrame>> Frames(const std::vector<double>& times, double exposure,
                                              bool solved = true) {
  std::vector<std::unique_ptr<ImgFrame>> frames;
  for (double t : times) {
    auto f = std::make_unique<ImgFrame>();
    f->SetObsTime(t);
    f->SetExposure(exposure);
    if (solved && frames.empty()) {
      f->plateSolution() = Plate();
      f->SetPlateSolutionValid(true);
    }
    frames.push_back(std::move(f));
  }
  return frames;
}

TEST(FastTrackMarkersTest, NearestImageTakesTheEarlierOfTwoEquallyNear) {
  const auto frames = Frames({1000, 1060, 1120}, 10);
  EXPECT_EQ(review::FindNearestImageByTime(frames, 1030), 0);
  EXPECT_EQ(review::FindNearestImageByTime(frames, 1090), 1);
  EXPECT_EQ(review::FindNearestImageByTime(frames, 1091), 2);
  EXPECT_EQ(review::FindNearestImageByTime(frames, 5), 0);
  EXPECT_EQ(review::FindNearestImageByTime({}, 5), -1);
}

TEST(FastTrackMarkersTest, SpanOfMidExposureTimesByTheTimeReference) {
  // Exposures 10 and 30 s, 60 s apart.
  auto frames = Frames({1000, 1060}, 10);
  frames[1]->SetExposure(30);
  struct Case {
    int reference;
    bool stacked;
    double span;
  };
  const Case cases[] = {{0, false, 70}, {1, false, 60}, {2, false, 50}, {0, true, 60}};
  for (const Case& c : cases) {
    MidExposureRule rule;
    rule.timing.timeReference = c.reference;
    rule.timing.timeOffsetEnabled = true;
    rule.timing.timeOffset = 5;  // shifts both
    rule.stackedSet = c.stacked;
    EXPECT_DOUBLE_EQ(review::MidExposureTimeSpan(frames, rule, 0, 1), c.span) << c.reference;
    EXPECT_DOUBLE_EQ(review::MidExposureTimeSpan(frames, rule, 1, 0), -c.span);
  }
  const MidExposureRule start;
  EXPECT_DOUBLE_EQ(review::MidExposureTimeSpan(Frames({0, 60}, 45), start, 0, 1), 60);
  EXPECT_DOUBLE_EQ(review::MidExposureTimeSpan(frames, start, 1, 1), 30);
  EXPECT_DOUBLE_EQ(review::MidExposureTimeSpan(frames, start, 0, 2), -1);
}

TEST(FastTrackMarkersTest, SkyPositionThroughTheImageOrTheFirstImagesPlate) {
  const auto frames = Frames({0, 60}, 10);
  const SkyPoint own = review::PixelToSkyOnImage(frames, 1, 100, 100);
  EXPECT_NEAR(own.ra, 150, 1e-9);
  EXPECT_NEAR(own.dec, 20, 1e-9);
  EXPECT_EQ(review::PixelToSkyOnImage(frames, 2, 100, 100).ra, 0.0);
  const auto unsolved = Frames({0, 60}, 10, false);
  const SkyPoint none = review::PixelToSkyOnImage(unsolved, 1, 100, 100);
  EXPECT_EQ(none.ra, 0.0);
  EXPECT_EQ(none.dec, 0.0);
}

TEST(FastTrackMarkersTest, BothMarkersOnOneExposureMakeOneHitAtTheirMidpoint) {
  const auto frames = Frames({1000, 1060}, 10);
  // 30 arcsec apart along y within the first 10-s exposure.
  const auto track =
      review::MakeFastTrackFromMarkers(frames, {}, {1000, 100.0, 90.0}, {1002, 100.0, 120.0});
  ASSERT_TRUE(track);
  EXPECT_EQ(track->HitCount, 1);
  EXPECT_EQ(track->HitImage[0], 0);
  EXPECT_FLOAT_EQ(track->HitX[0], 100.0f);
  EXPECT_FLOAT_EQ(track->HitY[0], 105.0f);
  EXPECT_NEAR(track->HitDec[0], 20.0 + 5.0 / 3600, 1e-7);
  EXPECT_EQ(track->StartX, 100);
  EXPECT_EQ(track->StartY, 90);
  EXPECT_NEAR(track->Rate, 180.0, 1e-3);
  EXPECT_NEAR(track->PA, 0.0, 1e-3);
  EXPECT_EQ(track->Accepted, 1);
  EXPECT_EQ(track->AddedByHand, 1);
  EXPECT_EQ(track->ConfidenceClass, 0);
  EXPECT_EQ(track->Score, 0.0f);
}

TEST(FastTrackMarkersTest, MarkersOnTwoImagesInEitherOrder) {
  const auto frames = Frames({1000, 1060}, 10);
  const auto track =
      review::MakeFastTrackFromMarkers(frames, {}, {1000, 100, 100.9}, {1059, 160, 100});
  ASSERT_TRUE(track);
  EXPECT_EQ(track->StartY, 100);  // truncated
  EXPECT_EQ(track->HitCount, 2);
  EXPECT_EQ(track->HitImage[1], 1);
  EXPECT_FLOAT_EQ(track->HitX[1], 160.0f);
  EXPECT_NEAR(track->Rate, 60.0, 0.01);  // 60 arcsec in 60 s
  EXPECT_NEAR(track->PA, 270.0, 1.0);    // x grows westward
  const auto reverse =
      review::MakeFastTrackFromMarkers(frames, {}, {1060, 160, 100}, {1000, 100, 100});
  ASSERT_TRUE(reverse);
  EXPECT_NEAR(reverse->Rate, -60.0, 0.01);
  EXPECT_FALSE(review::MakeFastTrackFromMarkers({}, {}, {0, 0, 0}, {0, 0, 0}));
}

TEST(FastTrackMarkersTest, WithoutPlateSolutionsTheSpeedIsZeroOrOneForNoSpan) {
  const auto frames = Frames({1000, 1060}, 0, false);
  const auto apart = review::MakeFastTrackFromMarkers(frames, {}, {1000, 1, 1}, {1060, 5, 5});
  EXPECT_EQ(apart->Rate, 0.0f);
  const auto same = review::MakeFastTrackFromMarkers(frames, {}, {1000, 1, 1}, {1000, 5, 5});
  EXPECT_EQ(same->Rate, 1.0f);  // exposure 0: no span
}

}  // namespace
