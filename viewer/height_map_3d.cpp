/*
 * Turns a square patch of a 16-bit image into coloured columns for a 3D view. SampleHeightMap
 * reads the patch through the flips and rotation of a HeightMapOrientation, ComputeHeightStats
 * sums up its values, and BuildColumns uses both to give each cell a position, height and colour.
 * The crosshair enters separately, as lines that override the colour. The functions share no
 * state, only the row-major order of the map.
 */
#include "viewer/height_map_3d.h"

#include <algorithm>
#include <cmath>

namespace {

// From zero up this rounds to the nearest whole number, 2.4 to 2 and 2.5 to 3; below zero the cut
// goes towards zero, so -1.2 gives 0.
int Truncated(double v) {
  return static_cast<int>(v + 0.5);
}

}  // namespace

HeightMapOrientation HeightMapOrientationFor(const TransformDisplaySettings& settings,
                                             std::optional<PlateOrientation> firstFrame) {
  const TransformParams params = GetTransformParams(settings, firstFrame);
  // The flips are the settings' own; the angle follows the view's rule.
  return {settings.flipHorizontal != 0, settings.flipVertical != 0, params.rotate, params.theta};
}

// Works backwards from each patch cell to one image pixel, so a rotated patch has no holes. The
// flips come before the rotation, and swapping them changes the result. Unusable sizes or a short
// buffer give a full-size map of zeros.
std::vector<std::uint16_t> SampleHeightMap(std::span<const std::uint16_t> pixels, int width,
                                           int height, int cx, int cy,
                                           const HeightMapOrientation& o) {
  std::vector<std::uint16_t> map(static_cast<std::size_t>(kHeightMapSide) * kHeightMapSide, 0);
  // The signs are tested first, since a negative side would turn into a huge number in the size_t
  // product.
  if (width <= 0 || height <= 0 ||
      pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return map;
  const int hw = width / 2, hh = height / 2;
  const double c = std::cos(o.theta), s = std::sin(o.theta);
  for (int j = 0; j < kHeightMapSide; ++j) {
    for (int i = 0; i < kHeightMapSide; ++i) {
      double u = cx + i - kHeightMapCentre, v = cy + j - kHeightMapCentre;
      if (o.flipH) u = width - u;
      if (o.flipV) v = height - v;
      double x = u, y = v;
      if (o.rotate) {
        // Rotation is about the image centre with y counted upwards, hence hh - v. In a 256 x 256
        // image at 90 degrees, (36, 16) gives x = 128 - 112 = 16 and y = 128 + 92 = 220.
        x = (u - hw) * c - (hh - v) * s + hw;
        y = hh - ((hh - v) * c + (u - hw) * s);
      }
      const int px = Truncated(x), py = Truncated(y);
      // Skipped cells keep their 0, which ComputeHeightStats leaves out.
      if (px < 0 || py < 0 || px >= width || py >= height) continue;
      map[static_cast<std::size_t>(kHeightMapSide - 1 - j) * kHeightMapSide + i] =
          pixels[static_cast<std::size_t>(py) * width + px];
    }
  }
  return map;
}

// The deviation needs the finished mean, so the values are passed over twice. It divides by the
// full count, not by one less.
HeightStats ComputeHeightStats(std::span<const std::uint16_t> map) {
  std::vector<std::uint16_t> values;
  values.reserve(map.size());
  for (std::uint16_t v : map)
    if (v > 1) values.push_back(v);
  if (values.empty()) return {};
  HeightStats s;
  double sum = 0.0;
  for (std::uint16_t v : values) sum += v;
  s.mean = sum / static_cast<double>(values.size());
  double squares = 0.0;
  for (std::uint16_t v : values) squares += (v - s.mean) * (v - s.mean);
  s.standardDeviation = std::sqrt(squares / static_cast<double>(values.size()));
  std::sort(values.begin(), values.end());
  s.minimum = values.front();
  s.maximum = values.back();
  // With an even count this is the upper of the two middle values: 2, 4, 6, 8 gives 6.
  s.median = values[values.size() / 2];
  return s;
}

CrosshairLines CrosshairLinesFor(int size) {
  if (size < 0) return {};
  // Size 7 gives h = 3 and lines at 61 and 67; size 1 gives h = 0, so both lines fall on 64.
  const int h = size / 2;
  return {kHeightMapCentre - h, kHeightMapCentre + h, kHeightMapCentre - h, kHeightMapCentre + h,
          true};
}

bool OnCrosshairLine(const CrosshairLines& lines, int column, int row) {
  // Hidden lines hold zeros, so without the shown test they would match column 0 and row 0.
  return lines.shown && (column == lines.firstColumn || column == lines.lastColumn ||
                         row == lines.firstRow || row == lines.lastRow);
}

ColumnShape ColumnShapeOf(std::uint16_t value, const HeightStats& s, double contrast,
                          bool linearHeight) {
  const double d = value - s.minimum;
  // The ceiling is mean + contrast x deviation, measured from the minimum. With minimum 100, mean
  // 200, deviation 50 and contrast 2 it is 200, so a value of 150 has level 0.25. The floor of 1
  // prevents division by zero on a flat map.
  const double ceiling = std::max(1.0, s.standardDeviation * contrast + s.mean - s.minimum);
  ColumnShape shape;
  shape.level = std::clamp(d / ceiling, 0.0, 1.0);
  shape.height = linearHeight ? d / std::max(1.0, s.maximum - s.minimum) : shape.level;
  return shape;
}

ColumnColour HueColour(double level) {
  const double hue = std::fmod(level * 360.0 + 180.0, 360.0);
  // Each sector of 60 degrees moves one channel while the other two stay at 0 and 1. Level 0.25 is
  // hue 270, so k = 4 and f = 0.5, giving (0.5, 0, 1).
  const int k = static_cast<int>(hue / 60.0);
  const auto f = static_cast<float>(hue / 60.0 - k);
  switch (k) {
    case 0:
      return {1.0f, f, 0.0f};
    case 1:
      return {1.0f - f, 1.0f, 0.0f};
    case 2:
      return {0.0f, 1.0f, f};
    case 3:
      return {0.0f, 1.0f - f, 1.0f};
    case 4:
      return {f, 0.0f, 1.0f};
    default:
      return {1.0f, 0.0f, 1.0f - f};
  }
}

std::vector<ColumnInstance> BuildColumns(std::span<const std::uint16_t> map,
                                         const HeightStats& stats, double contrast,
                                         bool linearHeight, const CrosshairLines& lines) {
  std::vector<ColumnInstance> columns;
  if (map.size() < static_cast<std::size_t>(kHeightMapSide) * kHeightMapSide) return columns;
  columns.reserve(map.size());
  for (int j = 0; j < kHeightMapSide; ++j) {
    for (int i = 0; i < kHeightMapSide; ++i) {
      const ColumnShape shape = ColumnShapeOf(map[static_cast<std::size_t>(j) * kHeightMapSide + i],
                                              stats, contrast, linearHeight);
      ColumnInstance c;
      c.x = static_cast<float>(i / 16.0);
      c.z = static_cast<float>(j / 16.0);
      c.height = static_cast<float>(shape.height);
      // The crosshair replaces only the colour; the column keeps its height.
      c.colour =
          OnCrosshairLine(lines, i, j) ? ColumnColour{1.0f, 0.0f, 0.0f} : HueColour(shape.level);
      columns.push_back(c);
    }
  }
  return columns;
}

int CrosshairSizeOfRow(int row) {
  // The -1 makes CrosshairLinesFor hide the lines.
  return row >= 1 && row <= 7 ? 2 * row - 1 : -1;
}
