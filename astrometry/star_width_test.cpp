#include "astrometry/star_width.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kSize = 41;

struct Image {
  std::vector<std::uint16_t> pixels = std::vector<std::uint16_t>(kSize * kSize);
  PixelFrame view() const { return {pixels, kSize, kSize}; }
};

// A noiseless Gaussian star centred on pixel (cx, cy).
Image GaussianStar(int cx, int cy, double sigma, double amplitude, double sky) {
  Image image;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const double d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
      image.pixels[y * kSize + x] = static_cast<std::uint16_t>(
          std::lround(sky + amplitude * std::exp(-d2 / (2 * sigma * sigma))));
    }
  return image;
}

TEST(StarWidth, RecoversTheSigmaOfAGaussianStarWithinTheFineStep) {
  constexpr double kSky = 500.0, kAmplitude = 20000.0;
  for (double sigma : {0.7, 1.3, 2.2, 3.6}) {
    const Image image = GaussianStar(20, 18, sigma, kAmplitude, kSky);
    // Started off the peak: the fit centres on the brightest pixel of the 5 x 5 block.
    for (std::int32_t peak : {-1, static_cast<std::int32_t>(kSky + kAmplitude)}) {
      const StarWidth w = FitStarWidth(image.view(), kSky, peak, 21.7, 16.2);
      EXPECT_NEAR(w.sigma, sigma, 0.025) << sigma << " peak " << peak;
      EXPECT_LT(w.score, 0.02 * kAmplitude * kAmplitude) << sigma;
    }
  }
}

TEST(StarWidth, AFlatImageGivesTheTinySigmaThatRepeatedAdditionReaches) {
  Image image;
  image.pixels.assign(image.pixels.size(), 700);
  const StarWidth w = FitStarWidth(image.view(), 700.0, -1, 20.0, 20.0);
  EXPECT_GT(w.sigma, 0.0);
  EXPECT_LT(w.sigma, 1e-12);
  EXPECT_DOUBLE_EQ(w.score, 1.0);  // the peak pixel's residual alone
}

TEST(StarWidth, ResidualCountsThePixelsWithinFiveInsideTheImage) {
  Image image;
  image.pixels.assign(image.pixels.size(), 101);
  struct Case {
    int px, py;
    double count;
  };
  for (const Case c : {Case{20, 20, 81}, Case{0, 0, 26}, Case{kSize - 1, 20, 46}, Case{2, 0, 36}})
    EXPECT_DOUBLE_EQ(GaussianProfileResidual(image.view(), c.px, c.py, 0.0, 1.0, 100.0), c.count)
        << c.px << ", " << c.py;
}

}  // namespace
