#pragma once
// The stat collector's data side: the positions to mark, the objects another astrometry
// program logged, their measurement on the program's first image, the nearest bright catalog
// star and the two comparison files. (Driving the other program's windows is left out here.)

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "astrometry/catalog_star.h"

struct WCSSolution;

struct StatCollectorSettings {
  std::string coordinateFile;
  int padX = 10, padY = 102, width = 1900, height = 970;
  std::string logFile;
};

void LoadStatCollectorSettings(const std::string& dataFolder, StatCollectorSettings& s);
void SaveStatCollectorPositions(const std::string& dataFolder, const StatCollectorSettings& s);
void SaveStatCollectorLog(const std::string& dataFolder, const StatCollectorSettings& s);

// x,y per line (blanks ignored; with more commas the last two numbers).
std::vector<std::pair<int, int>> ParseStatCollectorPositions(std::string_view text);
// The screen point of an image position; nothing when it lies outside the pad and size.
std::optional<std::pair<int, int>> StatCollectorScreenPoint(const StatCollectorSettings& s, int x,
                                                            int y);

struct OwnMeasurement {
  double ra = 0, dec = 0, magnitude = 0, x = 0, y = 0, flux = 0, fwhm = 0, snr = 0;
  double extra[3] = {};
  double peak = 0, skyAverage = 0, skyDeviation = 0, skyRms = 0;
};

struct AstrometricaMeasurement {
  double ra = 0, dec = 0, magnitude = 0, x = 0, y = 0, flux = 0, fwhm = 0, snr = 0, last = 0;
  bool measured = false;
  OwnMeasurement own;
  std::optional<CatalogStar> star;
};

std::optional<AstrometricaMeasurement> ParseAstrometricaMeasurement(std::string_view line);
// The measurement of the line after each line with "added manually".
std::vector<AstrometricaMeasurement> ReadAstrometricaLog(std::string_view text);

// One cell per pixel: the brightest star that projects into it, or -1.
struct StarGrid {
  int width = 0, height = 0;
  std::vector<int> cells;
};
StarGrid BuildStarGrid(std::span<const CatalogStar> stars, const WCSSolution& wcs, int width,
                       int height);

// Measures each entry at its logged position (a failure leaves it and the rest unmeasured)
// and gives it the brightest star within 2 cells of the measured position.
using MeasureAt = std::function<std::optional<OwnMeasurement>(double x, double y)>;
void CompareWithCatalog(std::vector<AstrometricaMeasurement>& entries,
                        std::span<const CatalogStar> stars, const StarGrid& grid,
                        const MeasureAt& measure);

// test_zzz_zstats_ast.txt and test_zzz_zdeltas_ast.csv in folder; false when not written.
bool WriteComparisonFiles(const std::string& folder,
                          std::span<const AstrometricaMeasurement> entries);
