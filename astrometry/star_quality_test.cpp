#include "astrometry/star_quality.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

StarQualitySample Sample(int index, int count, std::vector<double> fwhms) {
  return {index, count, std::move(fwhms), 0.0};
}

TEST(StarQuality, ImagesSpreadEvenlyOverTheSet) {
  const std::pair<int, std::vector<int>> cases[] = {
      {1, {0}},
      {2, {0, 1}},
      {7, {0, 1, 2, 3, 4, 5, 6}},
      {10, {0, 1, 2, 4, 5, 7, 8}},
      {100, {0, 14, 28, 42, 57, 71, 85}},
  };
  for (const auto& [n, want] : cases) EXPECT_EQ(SampledImageIndexes(n), want) << n;
}

TEST(StarQuality, MedianOfTheFirstValues) {
  const std::vector<double> v = {5, 1, 4, 2, 3};
  EXPECT_EQ(MedianOfFirstValues(v, 0), 0.0);
  EXPECT_EQ(MedianOfFirstValues(v, 1), 5.0);
  EXPECT_EQ(MedianOfFirstValues(v, 2), 3.0);
  EXPECT_EQ(MedianOfFirstValues(v, 4), 4.0);  // 1 2 4 5: the upper middle
  EXPECT_EQ(MedianOfFirstValues(v, 99), 3.0);
  std::vector<double> many(300, 1.0);
  for (std::size_t i = 200; i < many.size(); ++i) many[i] = 9.0;
  EXPECT_EQ(MedianOfFirstValues(many, 300), 1.0);  // never past the first 200
}

TEST(StarQuality, TheBandDropsOutliersAndTheSharpestWins) {
  // m = 42, band 31.5 to 52.5: the image with 10 stars is dropped though it is the sharpest.
  EXPECT_EQ(
      ChooseReferenceSample(
          {Sample(0, 40, std::vector<double>(40, 2.4)), Sample(1, 42, std::vector<double>(42, 2.1)),
           Sample(2, 45, std::vector<double>(45, 2.5)), Sample(3, 10, std::vector<double>(10, 1.0)),
           Sample(4, 44, std::vector<double>(44, 2.3))}),
      1);
  // Counts 3, 4, 6: g = 5, band 2.5 to 7.5, all stay; equal medians keep image order.
  EXPECT_EQ(ChooseReferenceSample({Sample(0, 3, {3, 3, 3}), Sample(1, 4, {2, 2, 2, 2}),
                                   Sample(2, 6, {2, 2, 2, 2, 2, 2})}),
            1);
  EXPECT_FALSE(ChooseReferenceSample({}));
  EXPECT_FALSE(ChooseReferenceSample({Sample(0, 0, {}), Sample(1, 1, {2.0})}));
}

TEST(StarQuality, EveryImageIsJudgedOnAsManyStarsAsTheFewest) {
  // The second image's first 12 stars are sharp, the rest blurred; judged on 12 it wins.
  std::vector<double> mixed(40, 4.0);
  for (int i = 0; i < 12; ++i) mixed[i] = 1.5;
  EXPECT_EQ(ChooseReferenceSample(
                {Sample(0, 12, std::vector<double>(12, 2.0)), Sample(1, 14, std::move(mixed))}),
            1);
}

TEST(StarQuality, EccentricityOfDiscsLinesAndLargeBlobs) {
  const int w = 40, h = 40;
  auto image = [&](auto inside) {
    std::vector<std::uint16_t> p(w * h, 100);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (inside(x - 20, y - 20)) p[y * w + x] = 5000;
    return p;
  };
  const auto disc = image([](int dx, int dy) { return dx * dx + dy * dy <= 9; });
  EXPECT_NEAR(MeasureStarEccentricity(disc, w, h, 20, 20, 1000), 0.0, 1e-9);
  const auto line = image([](int dx, int dy) { return dy == 0 && dx >= -5 && dx < 5; });
  EXPECT_NEAR(MeasureStarEccentricity(line, w, h, 20, 20, 1000), 1.0, 1e-9);
  const auto ellipse = image([](int dx, int dy) { return dx * dx + 4 * dy * dy <= 36; });
  const double e = MeasureStarEccentricity(ellipse, w, h, 20, 20, 1000);
  EXPECT_GT(e, 0.7);
  EXPECT_LT(e, 0.95);
  // 16 x 18 = 288 qualifying pixels: too large for a star; one fewer is measured.
  auto blob = image([](int dx, int dy) { return dx >= -8 && dx < 8 && dy >= -9 && dy < 9; });
  EXPECT_EQ(MeasureStarEccentricity(blob, w, h, 20, 20, 1000), -1.0);
  blob[11 * w + 12] = 100;
  EXPECT_GE(MeasureStarEccentricity(blob, w, h, 20, 20, 1000), 0.0);
  EXPECT_TRUE(std::isnan(
      MeasureStarEccentricity(std::vector<std::uint16_t>(w * h, 100), w, h, 20, 20, 1000)));
}

TEST(StarQuality, PopulationVarianceAndCovariance) {
  const std::vector<double> xs = {1, 2, 3, 4}, ys = {2, 4, 6, 8};
  EXPECT_DOUBLE_EQ(ComputeVariance(xs), 1.25);
  EXPECT_DOUBLE_EQ(ComputeCovariance(xs, ys), 2.5);
  EXPECT_TRUE(std::isnan(ComputeVariance({})));
}

}  // namespace
