#pragma once
// The 3D viewer's height field: a 128 x 128 patch of the shown pixels around the view centre,
// its statistics, and the height and colour of each column drawn over it.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "viewer/display_transform.h"

inline constexpr int kHeightMapSide = 128;
inline constexpr int kHeightMapCentre = kHeightMapSide / 2;

// Over the map values above 1; the defaults are those of a map without one.
struct HeightStats {
  double minimum = 65535.0;
  double maximum = 0.0;
  double mean = 1.0;
  double standardDeviation = 1.0;
  double median = 0.0;
  friend bool operator==(const HeightStats&, const HeightStats&) = default;
};

// How the patch is read from the image: the viewer's flips, and a rotation by theta (radians).
struct HeightMapOrientation {
  bool flipH = false;
  bool flipV = false;
  bool rotate = false;
  double theta = 0.0;
};

HeightMapOrientation HeightMapOrientationFor(const TransformDisplaySettings& settings,
                                             std::optional<PlateOrientation> firstFrame);

// The patch about (cx, cy) in display coordinates of a width x height image, row-major, image
// row cy + j - 64 at map row 127 - j; 0 outside the image.
std::vector<std::uint16_t> SampleHeightMap(std::span<const std::uint16_t> pixels, int width,
                                           int height, int cx, int cy,
                                           const HeightMapOrientation& orientation);

HeightStats ComputeHeightStats(std::span<const std::uint16_t> map);

// Two columns and two rows of the map; one of each for size 1.
struct CrosshairLines {
  int firstColumn = 0, lastColumn = 0;
  int firstRow = 0, lastRow = 0;
  bool shown = false;
};

// Size 1, 3 ... 13; a negative size hides the lines.
CrosshairLines CrosshairLinesFor(int size);
bool OnCrosshairLine(const CrosshairLines& lines, int column, int row);

// level is the contrast-scaled value in [0, 1] that picks the colour; height is the column's
// half height (level, or the linear height, which goes below 0 under the minimum).
struct ColumnShape {
  double level = 0.0;
  double height = 0.0;
};

ColumnShape ColumnShapeOf(std::uint16_t value, const HeightStats& stats, double contrast,
                          bool linearHeight);

struct ColumnColour {
  float r = 0.0f, g = 0.0f, b = 0.0f;
  friend bool operator==(const ColumnColour&, const ColumnColour&) = default;
};

// Hue (level x 360 + 180) mod 360 at full saturation and value.
ColumnColour HueColour(double level);

// One column as drawn: centred at (x, z), spanning 0 to 2 x height upwards.
struct ColumnInstance {
  float x = 0.0f, height = 0.0f, z = 0.0f;
  ColumnColour colour;
};

// Column i, row j of the map at (i / 16, j / 16); red on a shown crosshair line.
std::vector<ColumnInstance> BuildColumns(std::span<const std::uint16_t> map,
                                         const HeightStats& stats, double contrast,
                                         bool linearHeight, const CrosshairLines& lines);

// The crosshair size of the viewer's crosshair row: rows 1 to 7 give 1, 3 ... 13, row 0 none.
int CrosshairSizeOfRow(int row);
