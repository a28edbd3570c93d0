#pragma once
// For the SOHO search tests: a generated night as the search gets it from the spacecraft.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "comets/soho_search.h"

namespace varnu::test {

// A 1024 x 1024 night of eight frames: the occulter, a bright ring falling off outwards, noise,
// stars drifting with the field and a comet moving inwards 36 px an hour.
struct SohoNight {
  static constexpr SohoImageSize kSize{1024, 1024};
  static constexpr std::size_t kFrames = 8;
  std::vector<std::uint16_t> pixels = std::vector<std::uint16_t>(kFrames * kSize.Pixels());
  std::vector<std::pair<double, double>> comet;

  SohoNight() {
    std::mt19937 random(5);
    std::normal_distribution<double> noise(0.0, 6.0);
    std::uniform_real_distribution<double> place(0.0, 1024.0);
    std::vector<std::pair<double, double>> stars(40);
    for (auto& s : stars) s = {place(random), place(random)};
    for (std::size_t f = 0; f < kFrames; ++f) {
      comet.emplace_back(780.0 - 6.0 * f, 300.0 + 4.0 * f);
      for (int y = 0; y < kSize.height; ++y)
        for (int x = 0; x < kSize.width; ++x) {
          const double r = std::hypot(x - 512.0, y - 512.0);
          double v = r < 110.0 ? 0.0 : 1200.0 + 2500.0 * std::exp(-(r - 110.0) / 250.0);
          if (v > 0.0) v += noise(random);
          pixels[f * kSize.Pixels() + At(kSize, x, y)] =
              static_cast<std::uint16_t>(std::clamp(v, 0.0, 65535.0));
        }
      for (const auto& [sx, sy] : stars) Draw(f, sx + 0.5 * f, sy, 700.0);
      Draw(f, comet[f].first, comet[f].second, 900.0);
    }
  }
  static std::size_t At(SohoImageSize size, int x, int y) {
    return static_cast<std::size_t>(y) * size.width + x;
  }
  void Draw(std::size_t f, double cx, double cy, double peak) {
    for (int y = static_cast<int>(cy) - 5; y <= static_cast<int>(cy) + 5; ++y)
      for (int x = static_cast<int>(cx) - 5; x <= static_cast<int>(cx) + 5; ++x) {
        if (x < 0 || y < 0 || x >= kSize.width || y >= kSize.height) continue;
        std::uint16_t& p = pixels[f * kSize.Pixels() + At(kSize, x, y)];
        if (p == 0) continue;
        const double d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        p = static_cast<std::uint16_t>(
            std::min(65535.0, p + peak * std::exp(-d2 / (2 * 1.5 * 1.5))));
      }
  }
  SohoFrames Frames() {
    SohoFrames frames{pixels, kSize, kFrames, {}};
    for (std::size_t f = 0; f < kFrames; ++f) frames.times.push_back(1.7e9 + 720.0 * f);
    return frames;
  }
};

}  // namespace varnu::test
