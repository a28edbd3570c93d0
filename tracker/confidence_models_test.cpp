#include "tracker/confidence_models.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A bright, straight, isolated track that no model penalises.
ConfidenceFeatures Good() {
  ConfidenceFeatures f;
  f.PeakHalfRatio = 1.0;
  f.PeakFull = f.PeakHalfMin = f.PeakHalfMax = f.PeakThirdMid = 30.0;
  f.PeakThirdMin = 19.0;
  f.AnnulusThirdMin = 2.0;
  f.AnnulusThirdMid = 3.0;
  f.Travel = 10.0;
  f.TrackPeak = 1.0;
  return f;
}

ConfidenceFeatures With(const std::function<void(ConfidenceFeatures&)>& change) {
  ConfidenceFeatures f = Good();
  change(f);
  return f;
}

TEST(ConfidenceModelsTest, Scores) {
  const struct {
    const char* name;
    ConfidenceFeatures f;
    int model1, model2, model3;
  } cases[] = {
      {"every feature 0", ConfidenceFeatures{}, 16, 16, 16},
      {"good", Good(), 0, 0, 0},
      {"one ring pixel: model 3 at least 1 below model 2",
       With([](auto& f) { f.RingCountMid = 5; }), 2, 2, 1},
      {"full peak 13.5", With([](auto& f) { f.PeakFull = 13.5; }), 2, 0, 0},
      {"bright thirds take a point off", With([](auto& f) {
         f.PeakThirdMin = 25;
         f.RingCountMid = 5;
       }),
       1, 1, 1},
      {"bright thirds alone stay at 0", With([](auto& f) { f.PeakThirdMin = 25; }), 0, 0, 0},
      {"faint track's annulus limit", With([](auto& f) {
         f.TrackPeak = 0.1;
         f.PeakThirdMin = 15;
         f.AnnulusThirdMin = 1.28;
         f.AnnulusThirdMid = 1.5;
       }),
       2, 0, 0},
      {"uneven annulus", With([](auto& f) { f.AnnulusThirdMid = 6.5; }), 2, 2, 2},
      {"short travel", With([](auto& f) { f.Travel = 1.0; }), 2, 2, 2},
      {"dim thirds of a long track", With([](auto& f) { f.PeakThirdMin = 11.5; }), 2, 0, 0},
      {"halves unequal", With([](auto& f) { f.PeakHalfRatio = 5.0; }), 2, 2, 1},
      {"crowded", With([](auto& f) { f.BlobCountMid = 9; }), 2, 2, 1},
      {"thirds 1.4 px off one line", With([](auto& f) { f.LinearityResidual = 1.4; }), 0, 0, 0},
      {"thirds 2 px off one line", With([](auto& f) { f.LinearityResidual = 2.0; }), 2, 2, 1},
      {"thirds 3 px off one line", With([](auto& f) { f.LinearityResidual = 3.0; }), 2, 2, 2},
      {"many ring pixels", With([](auto& f) {
         f.RingCountMid = 12;
         f.RingCountMax = 90;
       }),
       4, 4, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ClassifyModel1(c.f), c.model1);
    EXPECT_EQ(ClassifyModel2(c.f), c.model2);
    EXPECT_EQ(ClassifyModel3(c.f), c.model3);
  }
}

// Measured on a night of 3072 x 2048 pixels searched at 2-25 "/min: the best track of the
// search through its noise, and a drawn mover near the limit of its frames at 18.0 mag.
TEST(ConfidenceModelsTest, NoiseAtTheLevelsOfAFaintMoverIsToldByItsThirds) {
  ConfidenceFeatures noise;
  noise.PeakFull = 16.0;
  noise.PeakHalfMin = 15.7;
  noise.PeakHalfMax = 17.0;
  noise.PeakHalfRatio = 1.09;
  noise.PeakThirdMin = 15.1;
  noise.PeakThirdMid = 20.9;
  noise.PeakThirdMax = 23.1;
  noise.AnnulusThirdMin = 1.262;
  noise.AnnulusThirdMid = 1.387;
  noise.TrackPeak = 0.16;
  noise.LinearityResidual = 2.2;
  noise.Travel = 80.6;
  noise.BlobCountMid = 1;
  noise.BlobCountMax = 58;
  ConfidenceFeatures mover = noise;
  mover.PeakFull = 23.7;
  mover.PeakHalfMin = 21.8;
  mover.PeakHalfMax = 23.8;
  mover.PeakThirdMin = 23.9;
  mover.PeakThirdMid = 27.2;
  mover.AnnulusThirdMin = 1.394;
  mover.AnnulusThirdMid = 1.466;
  mover.LinearityResidual = 0.69;
  mover.Travel = 28.9;
  mover.BlobCountMax = 7;
  for (int sensitivity : {0, 1}) {
    SCOPED_TRACE(sensitivity);
    EXPECT_LE(ClassifyConfidence(noise, sensitivity), 2);
    EXPECT_EQ(ClassifyConfidence(mover, sensitivity), 4);
  }
}

TEST(ConfidenceModelsTest, ClassFromScore) {
  const struct {
    const char* name;
    int score;
    ConfidenceFeatures f;
    int confidence;
  } cases[] = {
      {"0", 0, Good(), 4},
      {"0, faint full stack", 0, With([](auto& f) { f.PeakFull = 13.5; }), 3},
      {"0, faint third", 0, With([](auto& f) { f.PeakThirdMin = 11.0; }), 3},
      {"1", 1, Good(), 3},
      {"2", 2, Good(), 2},
      {"3", 3, Good(), 1},
      {"16", 16, Good(), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ConfidenceClassFromScore(c.score, c.f), c.confidence);
  }
}

TEST(ConfidenceModelsTest, SensitivityChoosesTheModel) {
  const ConfidenceFeatures dimFull = With([](auto& f) { f.PeakFull = 13.5; });
  const ConfidenceFeatures ring = With([](auto& f) { f.RingCountMid = 5; });
  const struct {
    int sensitivity;
    int dimFullClass, ringClass;
  } cases[] = {{0, 3, 2}, {1, 2, 2}, {2, 3, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sensitivity);
    EXPECT_EQ(ClassifyConfidence(dimFull, c.sensitivity), c.dimFullClass);
    EXPECT_EQ(ClassifyConfidence(ring, c.sensitivity), c.ringClass);
  }
  EXPECT_EQ(ClassifyConfidence(ConfidenceFeatures{}, 0), 1);
}

}  // namespace
