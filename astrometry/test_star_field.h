#pragma once
// Seeded Gaussian stars (centres at pixel indices) on a noisy flat sky, for the extractor tests.

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "improc/test_frames.h"

namespace varnu::test {

struct TestStar {
  double x, y, amplitude;
};

inline TestFrame StarField(int width, int height, const std::vector<TestStar>& stars, unsigned seed,
                           double sigma = 1.5, double sky = 1000.0, double noise = 10.0) {
  std::mt19937 random(seed);
  std::normal_distribution<double> sample(0.0, noise);
  std::vector<double> values(static_cast<std::size_t>(width) * height);
  for (double& v : values) v = sky + sample(random);
  const int reach = static_cast<int>(std::ceil(6 * sigma));
  for (const TestStar& s : stars)
    for (int y = std::max(0, static_cast<int>(s.y) - reach);
         y <= std::min(height - 1, static_cast<int>(s.y) + reach); ++y)
      for (int x = std::max(0, static_cast<int>(s.x) - reach);
           x <= std::min(width - 1, static_cast<int>(s.x) + reach); ++x)
        values[static_cast<std::size_t>(y) * width + x] +=
            s.amplitude *
            std::exp(-((x - s.x) * (x - s.x) + (y - s.y) * (y - s.y)) / (2 * sigma * sigma));
  return TestFrame(width, height, [&](int x, int y) {
    return std::clamp(std::lround(values[static_cast<std::size_t>(y) * width + x]), 0L, 65535L);
  });
}

}  // namespace varnu::test
