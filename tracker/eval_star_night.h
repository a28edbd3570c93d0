#pragma once
// For the image evaluation's tests: plate-solved frames (1 arcsec per pixel) of a 6 x 6 grid of
// Gaussian stars over sky noise, every frame after the first shifted in x, and the grid's stars
// as an offline UCAC4 copy with the catalog settings that name it.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "astrometry/catalog_star.h"
#include "astrometry/star_catalog_settings.h"
#include "astrometry/ucac4_zone_test_support.h"
#include "imagemodel/wcs_loader.h"
#include "imagemodel/wcs_solution.h"
#include "tracker/synthetic_fits_set.h"

namespace varnu::test {

struct EvalGridStar {
  double x, y, peak;  // pixel index of the centre, peak counts over the sky
  double Magnitude() const { return 22.0 - 2.5 * std::log10(peak); }
};

inline constexpr int kEvalNightSize = 300;
inline constexpr double kEvalNightSigma = 1.5;  // pixels

inline std::vector<EvalGridStar> EvalStarGrid() {
  std::vector<EvalGridStar> stars;
  for (int i = 0; i < 36; ++i)
    stars.push_back({40.0 + 44.0 * (i % 6), 40.0 + 44.0 * (i / 6), 400.0 * std::pow(1.1, i)});
  return stars;
}

inline std::vector<std::uint16_t> EvalStarFrames(int count, double shift) {
  constexpr int n = kEvalNightSize;
  std::mt19937 random(11);
  std::normal_distribution<double> noise(0.0, 10.0);
  std::vector<std::uint16_t> pixels(std::size_t(count) * n * n);
  const std::vector<EvalGridStar> stars = EvalStarGrid();
  for (int k = 0; k < count; ++k) {
    const double dx = k == 0 ? 0.0 : shift;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        double v = 1000.0 + noise(random);
        for (const EvalGridStar& s : stars) {
          const double d2 = (x - s.x - dx) * (x - s.x - dx) + (y - s.y) * (y - s.y);
          if (d2 < 100.0) v += s.peak * std::exp(-d2 / (2 * kEvalNightSigma * kEvalNightSigma));
        }
        pixels[(std::size_t(k) * n + y) * n + x] = static_cast<std::uint16_t>(v);
      }
  }
  return pixels;
}

// The frames in folder; with catalogFolder, the stars where the first frame's plate puts them,
// and the settings of that copy saved in the data folder.
inline std::vector<std::string> WriteEvalStarNight(const std::string& folder, int frames,
                                                   double shift,
                                                   const std::filesystem::path& catalogFolder);

// The same with the caller's frames of the grid (EvalStarFrames with more drawn in).
inline std::vector<std::string> WriteEvalStarNightFrames(
    const std::string& folder, const std::vector<std::uint16_t>& pixels, int frames,
    const std::filesystem::path& catalogFolder) {
  std::vector<std::string> files = WriteFitsFrames(folder, pixels, {frames, kEvalNightSize, 120.0});
  WCSSolution plate;
  if (!LoadWCSFromFITS(plate, files.front())) return {};
  std::map<int, std::vector<ZoneStar>> zones;
  for (const EvalGridStar& s : EvalStarGrid()) {
    const SkyPosition p = plate.PixelToSky(s.x + kPixelCentre, s.y + kPixelCentre);
    const auto milli = static_cast<int>(std::lround(s.Magnitude() * 1000.0));
    ZoneStar z{p.ra, p.dec, milli};
    z.apass.fill(static_cast<std::uint16_t>(milli));
    zones[static_cast<int>(std::floor((p.dec + 90.0) / 0.2)) + 1].push_back(z);
  }
  for (const auto& [zone, stars] : zones) WriteZone(catalogFolder, zone, stars);
  StarCatalogSettings s;
  s.online = false;
  s.catalogIndex = kCatalogUcac4;
  s.ucac4Path = catalogFolder.string();
  if (!SaveStarCatalogSettings(s)) return {};
  return files;
}

inline std::vector<std::string> WriteEvalStarNight(const std::string& folder, int frames,
                                                   double shift,
                                                   const std::filesystem::path& catalogFolder) {
  return WriteEvalStarNightFrames(folder, EvalStarFrames(frames, shift), frames, catalogFolder);
}

}  // namespace varnu::test
