#include "astrometry/catalog_tiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "imagemodel/frame_geometry.h"
#include "imagemodel/img_frame.h"

namespace {

constexpr double kMargin = 400.0;  // pixels around the frame that still count

double RaDifference(double a, double b) {
  const double d = std::fabs(WrapRightAscension(a) - WrapRightAscension(b));
  return std::min(d, 360.0 - d);
}

double TruncateToStep(double value, double step) {
  return std::trunc(value / step) * step;
}

struct DecExtent {
  double min = 90.0;
  double max = -90.0;
};

DecExtent FrameDecExtent(const WCSSolution& solution, int width, int height) {
  DecExtent extent;
  for (double y = -kMargin; y <= height + kMargin; y += 200.0) {
    for (double x = -kMargin; x <= width + kMargin; x += 200.0) {
      const double dec = solution.PixelToSky(x, y).dec;
      extent.min = std::min(extent.min, dec);
      extent.max = std::max(extent.max, dec);
    }
  }
  return extent;
}

bool NearFrame(const WCSSolution& solution, int width, int height, double ra, double dec) {
  const PixelPosition p = solution.SkyToPixel(WrapRightAscension(ra), dec);
  return p.x >= -kMargin && p.x < width + kMargin && p.y >= -kMargin && p.y < height + kMargin;
}

bool TileTouchesFrame(const WCSSolution& solution, int width, int height, double a, double d,
                      double step) {
  const double fine = step / 4.0;
  for (int i = 0; i <= 8; ++i) {
    for (int j = 0; j <= 8; ++j) {
      if (NearFrame(solution, width, height, a - step + i * fine, d - step + j * fine)) return true;
    }
  }
  return false;
}

// The corner's pixel maps back to the corner: it is not a mirror image from behind the plane.
bool CornerComesBack(const WCSSolution& solution, double a, double d) {
  const PixelPosition p = solution.SkyToPixel(a, d);
  const SkyPosition back = solution.PixelToSky(p.x, p.y);
  return RaDifference(back.ra, a) <= 30.0 && std::fabs(back.dec - d) <= 30.0;
}

std::string FormatTwoDecimals(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace

double WrapRightAscension(double ra) {
  double wrapped = std::fmod(ra, 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  return wrapped >= 360.0 ? 0.0 : wrapped;
}

std::int32_t TileKey(double ra, double dec) {
  return static_cast<std::int32_t>(ra * 100.0) +
         static_cast<std::int32_t>((dec + 90.0) * 100.0) * 100000;
}

TileCorner DecodeTileKey(std::int32_t key) {
  return {(key % 100000) / 100.0, (key / 100000) / 100.0 - 90.0};
}

std::vector<std::int32_t> CollectCatalogTiles(const ImgFrame& frame, bool quarter) {
  std::vector<std::int32_t> keys;
  if (!frame.plateSolutionValid()) return keys;
  const WCSSolution& solution = frame.plateSolution();
  const int width = frame.width(), height = frame.height();
  const double step = quarter ? 0.25 : 1.0;
  const DecExtent extent = FrameDecExtent(solution, width, height);
  double lo = TruncateToStep(std::clamp(extent.min + 90.0, 0.0, 180.0), step);
  double hi = TruncateToStep(std::clamp(extent.max + 90.0, 0.0, 180.0), step);
  lo = std::max(lo - step, 0.0);
  hi = std::min(hi + step, 180.0);
  const int rows = static_cast<int>(std::lround((hi - lo) / step));
  const int columns = static_cast<int>(std::lround(360.0 / step));
  for (int row = 0; row <= rows; ++row) {
    const double d = lo + row * step - 90.0;
    for (int column = 0; column < columns; ++column) {
      const double a = column * step;
      if (TileTouchesFrame(solution, width, height, a, d, step) && CornerComesBack(solution, a, d))
        keys.push_back(TileKey(a, d));
    }
  }
  std::vector<SkyPosition> anchors;
  if (const auto centre = GetImageCenterRADec(frame)) anchors.push_back(*centre);
  if (const auto corners = GetImageCornerRADec(frame))
    anchors.insert(anchors.end(), corners->begin(), corners->end());
  for (const SkyPosition& p : anchors)
    keys.push_back(TileKey(TruncateToStep(p.ra, step), TruncateToStep(p.dec, step)));
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

std::string DegreeTilePath(std::string_view root, TileCorner corner, bool south) {
  char folder[16], file[16];
  std::snprintf(folder, sizeof folder, "de_%c%03i", south ? 'S' : 'N',
                std::abs(static_cast<int>(corner.dec)));
  std::snprintf(file, sizeof file, "ra_%03i", static_cast<int>(corner.ra));
  return (std::filesystem::path(root) / folder / file).string();
}

std::string GaiaDr2TilePath(std::string_view root, TileCorner corner, bool south) {
  const char hemisphere = south ? 'S' : 'N';
  const double absDec = std::fabs(corner.dec);
  int start = 10 * (static_cast<int>(absDec) / 10);
  const int end = start >= 60 ? 87 : start + 9;
  start = std::min(start, 60);
  const std::string band =
      "KORVIN2-" + std::string(1, hemisphere) + std::to_string(start) + "-" + std::to_string(end);
  const std::string ring = hemisphere + FormatTwoDecimals(absDec);
  const std::string file = FormatTwoDecimals(corner.ra) + ring + ".RADX";
  return (std::filesystem::path(root) / band / ring / file).string();
}

std::string GaiaDr2PoleCapPath(std::string_view root, TileCorner corner, bool south) {
  const double absDec = std::fabs(corner.dec);
  const std::string ring = absDec > 88.75 ? "89" : FormatTwoDecimals(absDec);
  return (std::filesystem::path(root) / "poles" / ((south ? "S" : "N") + ring + ".RADX")).string();
}
