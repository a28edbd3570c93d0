#pragma once
// A plate-solved 600 x 400 field whose stars sit on a grid 40 pixels apart, each drawn at its
// catalog position with the flux of its magnitude over a flat sky with noise.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "astrometry/catalog_star.h"
#include "imagemodel/wcs_solution.h"

namespace varnu::test {

struct SyntheticStarField {
  static constexpr int width = 600;
  static constexpr int height = 400;
  static constexpr double zeroPoint = 24.0;
  static constexpr double sigma = 0.9;  // pixels
  static constexpr double sky = 1000.0;

  WCSSolution solution;
  std::vector<CatalogStar> stars;
  std::vector<PixelPosition> truth;  // where each catalog star was drawn
  std::vector<std::uint16_t> pixels;

  explicit SyntheticStarField(double dec) {
    solution.kind = 1;
    solution.CRVAL1 = 150.0;
    solution.CRVAL2 = dec;
    solution.CRPIX1 = width / 2.0;
    solution.CRPIX2 = height / 2.0;
    solution.CD1_1 = -0.0005;
    solution.CD2_2 = 0.0005;
    solution.ComputeCdInverse();
    std::mt19937 random(7);
    std::uniform_real_distribution<double> offset(-0.5, 0.5);
    std::uniform_real_distribution<double> magnitude(11.0, 15.0);
    for (int y = 30; y < height - 20; y += 40)
      for (int x = 30; x < width - 20; x += 40) {
        const PixelPosition p{x + offset(random), y + offset(random)};
        const SkyPosition at = solution.PixelToSky(p.x, p.y);
        CatalogStar star;
        star.ra = at.ra;
        star.dec = at.dec;
        star.magnitude = magnitude(random);
        star.flags = 0x0002;
        stars.push_back(star);
        truth.push_back(p);
      }
    Render(random);
  }

 private:
  static double PixelShare(double centre, int index) {
    const double s = sigma * std::numbers::sqrt2;
    return 0.5 * (std::erf((index + 0.5 - centre) / s) - std::erf((index - 0.5 - centre) / s));
  }

  void Render(std::mt19937& random) {
    std::vector<double> image(std::size_t(width) * height, sky);
    for (std::size_t k = 0; k < truth.size(); ++k) {
      const double flux = std::pow(10.0, -0.4 * (stars[k].magnitude - zeroPoint));
      const int cx = static_cast<int>(std::lround(truth[k].x));
      const int cy = static_cast<int>(std::lround(truth[k].y));
      for (int y = cy - 6; y <= cy + 6; ++y)
        for (int x = cx - 6; x <= cx + 6; ++x)
          image[std::size_t(y) * width + x] +=
              flux * PixelShare(truth[k].x, x) * PixelShare(truth[k].y, y);
    }
    std::normal_distribution<double> noise(0.0, 5.0);
    for (double v : image)
      pixels.push_back(static_cast<std::uint16_t>(std::clamp(v + noise(random), 0.0, 65535.0)));
  }
};

}  // namespace varnu::test
