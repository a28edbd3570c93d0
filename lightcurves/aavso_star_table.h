#pragma once
// The AAVSO star table of a plate-solved image: the chart page and chart XML requests of the
// plotter service, the stars of the answer that fall on the image, their rows, and their
// merge into the star catalog in place of the catalog stars at the same places.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "astrometry/star_catalog.h"
#include "imagemodel/wcs_solution.h"

struct AavsoChartSettings {
  double magLimit = 16.0;
  std::int32_t band = 0;  // 0 the first image's, 1 U, 2 B, 4 R, 5 I, any other V
  double fovLimit = 180.0;
};
inline constexpr std::size_t kAavsoChartSettingsBytes = 72;
std::vector<unsigned char> AavsoChartSettingsFileBytes(const AavsoChartSettings& s);
AavsoChartSettings ReadAavsoChartSettings(std::span<const unsigned char> file);

struct AavsoTableStar {
  std::string auid;
  std::string label;
  std::array<double, 20> mag{};
  std::array<double, 20> err{};
  double ra = 0.0, dec = 0.0;
};

// The chart page request for the field; its fov is min(limit, 4 x the field's).
std::string ChartPagePath(double ra, double dec, double fieldArcmin, const AavsoChartSettings& s);

struct ChartIdFound {
  bool found = false;
  std::string id;  // only when it may go into a request path
};
ChartIdFound ParseChartIdPage(std::string_view page);

void ParseAavsoBands(std::string_view bands, AavsoTableStar& star);

struct AavsoTable {
  std::vector<AavsoTableStar> stars;  // those on the image
  int returned = 0;
  int outside = 0;
};
AavsoTable ParseAavsoTable(std::string_view xml, const WCSSolution& solution, int width,
                           int height);

// The band index of the generic magnitude; catalogCode is the filter translator's band code of
// the first image.
int AavsoGenericBand(const AavsoChartSettings& s, int catalogCode);

// Removes earlier table stars (0x40) and the stars within 11 pixels of a table star, then adds
// the table's; pixelScale in arc seconds per pixel.
void ApplyAavsoTableToCatalog(StarCatalog& catalog, std::span<const AavsoTableStar> table,
                              int genericBand, double pixelScale);

// Num, AUID, RA, Dec, Label, (B-V), U, B, V, Rc, Ic.
std::vector<std::string> AavsoTableRow(int number, const AavsoTableStar& star);
