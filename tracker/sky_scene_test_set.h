#pragma once
// For the end-to-end run tests: frames of a sky with a linear background gradient, static field
// stars and Gaussian sources moving at constant pixel rates, with Poisson noise from a fixed
// seed. Brightness is in counts, so the noise of a pixel is the square root of its value.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

struct MovingSource {
  double x = 0.0, y = 0.0;    // on the first frame
  double dx = 0.0, dy = 0.0;  // pixels per frame
  double snr = 0.0;           // of a matched-filter measurement in one frame
};

struct SkyScene {
  int frames = 11;
  int size = 128;
  double interval = 120.0;  // seconds between frame starts
  double sky = 300.0;       // counts at (0, 0)
  double skyPerX = 0.6, skyPerY = 0.4;
  double sigma = 1.2;  // of every point spread
  int stars = 14;
  double starPeakMin = 150.0, starPeakMax = 4000.0;
  double starClearance = 6.0;  // pixels between a star and any source's path
  unsigned seed = 20261215;
  std::vector<MovingSource> sources;
  bool drawSources = true;  // false: the same stars, without the sources
  // Pixels the pointing moves the field (stars and sources) on each frame; none when empty.
  std::vector<std::array<double, 2>> pointing;
  // Counts of Gaussian noise of this rms instead of Poisson noise; 0: Poisson.
  double readNoise = 0.0;

  double Sky(double x, double y) const { return sky + skyPerX * x + skyPerY * y; }
  // The peak that gives snr against the sky's noise at (x, y): the flux is snr x noise x
  // sqrt(4 pi sigma^2), spread over 2 pi sigma^2.
  double PeakFor(const MovingSource& s) const {
    const double noise = readNoise > 0.0 ? readNoise : std::sqrt(Sky(s.x, s.y));
    return s.snr * noise / (std::sqrt(std::numbers::pi) * sigma);
  }
};

namespace sky_scene_detail {

struct Star {
  double x, y, peak;
};

inline double PathDistance(const MovingSource& s, int frames, double x, double y) {
  const double ex = s.dx * (frames - 1), ey = s.dy * (frames - 1);
  const double length2 = ex * ex + ey * ey;
  const double t =
      length2 > 0.0 ? std::clamp(((x - s.x) * ex + (y - s.y) * ey) / length2, 0.0, 1.0) : 0.0;
  return std::hypot(x - s.x - t * ex, y - s.y - t * ey);
}

inline std::vector<Star> PlaceStars(const SkyScene& scene, std::mt19937& random) {
  std::uniform_real_distribution<double> at(4.0, scene.size - 4.0);
  std::uniform_real_distribution<double> logPeak(std::log(scene.starPeakMin),
                                                 std::log(scene.starPeakMax));
  std::vector<Star> stars;
  while (static_cast<int>(stars.size()) < scene.stars) {
    const Star star{at(random), at(random), std::exp(logPeak(random))};
    const bool clear = std::all_of(scene.sources.begin(), scene.sources.end(), [&](auto& s) {
      return PathDistance(s, scene.frames, star.x, star.y) >= scene.starClearance;
    });
    if (clear) stars.push_back(star);
  }
  return stars;
}

inline double Gaussian(double peak, double sigma, double dx, double dy) {
  return peak * std::exp(-(dx * dx + dy * dy) / (2.0 * sigma * sigma));
}

inline long Counts(const SkyScene& scene, double mean, std::mt19937& random) {
  if (scene.readNoise > 0.0)
    return std::lround(std::normal_distribution<double>(mean, scene.readNoise)(random));
  return std::poisson_distribution<int>(mean)(random);
}

}  // namespace sky_scene_detail

// frames planes of size x size, frame after frame.
inline std::vector<std::uint16_t> SkyScenePixels(const SkyScene& scene) {
  using namespace sky_scene_detail;
  std::mt19937 random(scene.seed);
  const std::vector<Star> stars = PlaceStars(scene, random);
  const auto n = static_cast<std::size_t>(scene.size);
  std::vector<std::uint16_t> pixels(static_cast<std::size_t>(scene.frames) * n * n);
  for (int k = 0; k < scene.frames; ++k)
    for (int y = 0; y < scene.size; ++y)
      for (int x = 0; x < scene.size; ++x) {
        const auto moved = k < static_cast<int>(scene.pointing.size())
                               ? scene.pointing[static_cast<std::size_t>(k)]
                               : std::array<double, 2>{};
        const double fx = x - moved[0], fy = y - moved[1];
        double mean = scene.Sky(x, y);
        for (const Star& s : stars) mean += Gaussian(s.peak, scene.sigma, fx - s.x, fy - s.y);
        for (const MovingSource& s : scene.sources)
          if (scene.drawSources)
            mean +=
                Gaussian(scene.PeakFor(s), scene.sigma, fx - s.x - s.dx * k, fy - s.y - s.dy * k);
        pixels[(static_cast<std::size_t>(k) * n + y) * n + x] =
            static_cast<std::uint16_t>(std::clamp(Counts(scene, mean, random), 0L, 65535L));
      }
  return pixels;
}
