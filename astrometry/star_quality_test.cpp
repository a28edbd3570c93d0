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

TEST(StarQuality, PopulationVarianceAndCovariance) {
  const std::vector<double> xs = {1, 2, 3, 4}, ys = {2, 4, 6, 8};
  EXPECT_DOUBLE_EQ(ComputeVariance(xs), 1.25);
  EXPECT_DOUBLE_EQ(ComputeCovariance(xs, ys), 2.5);
  EXPECT_TRUE(std::isnan(ComputeVariance({})));
}

}  // namespace
