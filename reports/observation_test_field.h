#pragma once
// For the observation tests: a plate-solved frame with Gaussian stars drawn where the test's own
// tangent projection puts catalog positions, seeded noise, the catalog and the context.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "astrometry/catalog_star.h"
#include "astrometry/star_catalog.h"
#include "improc/pixel_frame.h"
#include "reports/observation_context.h"

namespace varnu::test {

struct ObservationTestField {
  static constexpr int width = 400;
  static constexpr int height = 300;
  static constexpr double scale = 1.5;  // arcseconds per pixel
  static constexpr double ra0 = 150.0;
  static constexpr double dec0 = 20.0;
  static constexpr double sigma = 1.0;  // pixels
  static constexpr double sky = 1000.0;
  static constexpr double zeroPoint = 25.0;  // magnitude of a flux of 1

  bool mirrored = true;  // east left, north up: the CD matrix turns the sky over
  double noise = 10.0;
  std::vector<double> light = std::vector<double>(std::size_t(width) * height, sky);
  std::vector<std::uint16_t> pixels;
  StarCatalog catalog{nullptr};
  ObservationContext context;
  std::vector<std::string> infos;
  std::vector<std::string> logs;

  // Not mirrored: east to the right.
  explicit ObservationTestField(bool mirroredFrame = true) : mirrored(mirroredFrame) {
    ObservationFrame frame;
    frame.solution = Solution(0.0, 0.0, mirrored);
    frame.solved = true;
    frame.width = width;
    frame.height = height;
    frame.mirrored = mirrored;
    frame.time = 1.7e9;
    frame.pixelScale = scale;
    context.frame = frame;
    context.catalogSettings.valid = true;
    context.showInfo = [this](std::string_view t) { infos.emplace_back(t); };
    context.log = [this](std::string_view t) { logs.emplace_back(t); };
  }

  // The frame's plate solution; (dx, dy) moves it off the truth by that many pixels.
  static WCSSolution Solution(double dx, double dy, bool mirrored = true) {
    WCSSolution s;
    s.kind = 1;
    s.CRPIX1 = width / 2.0 + dx;
    s.CRPIX2 = height / 2.0 + dy;
    s.CRVAL1 = ra0;
    s.CRVAL2 = dec0;
    s.CD1_1 = (mirrored ? -scale : scale) / 3600.0;
    s.CD2_2 = scale / 3600.0;
    s.ComputeCdInverse();
    return s;
  }

  // The true sky position of a pixel position (a pixel's centre at +0.5), by the gnomonic
  // projection about (ra0, dec0) with east to the left, or to the right when not mirrored.
  static SkyPosition Truth(double x, double y, bool mirrored = true) {
    const double d = std::numbers::pi / 180.0;
    const double xi = (mirrored ? -1.0 : 1.0) * (x - width / 2.0) * scale / 3600.0 * d;
    const double eta = (y - height / 2.0) * scale / 3600.0 * d;
    const double dec = std::atan2(std::sin(dec0 * d) + eta * std::cos(dec0 * d),
                                  std::hypot(xi, std::cos(dec0 * d) - eta * std::sin(dec0 * d)));
    const double ra = ra0 * d + std::atan2(xi, std::cos(dec0 * d) - eta * std::sin(dec0 * d));
    return {ra / d, dec / d};
  }
  static double FluxOf(double magnitude) { return std::pow(10.0, -0.4 * (magnitude - zeroPoint)); }

  // Light of the given total flux centred on (x, y), integrated over each pixel.
  void Draw(double x, double y, double flux) {
    const auto share = [](double centre, int index) {
      const double s = sigma * std::numbers::sqrt2;
      return 0.5 * (std::erf((index + 1 - centre) / s) - std::erf((index - centre) / s));
    };
    for (int py = int(y) - 6; py <= int(y) + 6; ++py)
      for (int px = int(x) - 6; px <= int(x) + 6; ++px)
        if (px >= 0 && py >= 0 && px < width && py < height)
          light[std::size_t(py) * width + px] += flux * share(x, px) * share(y, py);
  }

  // A catalog star at the true position of (x, y), drawn there unless magnitude is 0.
  CatalogStar& AddStar(double x, double y, double magnitude, double drawnMagnitude = -1.0,
                       std::uint16_t flags = 0) {
    const SkyPosition at = Truth(x, y, mirrored);
    CatalogStar& star = catalog.AddStar(
        "s" + std::to_string(catalog.stars.size()), {}, at.ra, at.dec, magnitude, {}, 0,
        kStarFromCatalog | kStarInMagnitudeLimits | kStarGenericMagnitudeUsable | flags);
    const double drawn = drawnMagnitude < 0.0 ? magnitude : drawnMagnitude;
    if (drawn > 0.0) Draw(x, y, FluxOf(drawn));
    return star;
  }

  // Stars 40 pixels apart from (30, 30), magnitudes 13 to 15 by a seeded generator.
  void AddGrid(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> magnitude(13.0, 15.0), offset(-0.4, 0.4);
    for (int y = 30; y < height - 20; y += 40)
      for (int x = 30; x < width - 20; x += 40)
        AddStar(x + 0.5 + offset(random), y + 0.5 + offset(random), magnitude(random));
  }

  PixelFrame Render(unsigned seed = 5) {
    catalog.RebuildLists();
    std::mt19937 random(seed);
    std::normal_distribution<double> sample(0.0, noise);
    pixels.clear();
    for (double v : light)
      pixels.push_back(static_cast<std::uint16_t>(
          std::lround(std::clamp(v + (noise > 0.0 ? sample(random) : 0.0), 0.0, 65535.0))));
    return View();
  }
  PixelFrame View() const { return {pixels, width, height}; }
  const ObservationFrame& frame() const { return *context.frame; }
};

}  // namespace varnu::test
