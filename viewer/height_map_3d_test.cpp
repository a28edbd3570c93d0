/*
 * Checks the height field from pixel sampling to finished columns on small synthetic inputs. Flat
 * maps isolate the crosshair colours, and an image whose pixels encode their own position shows
 * which pixel each flip or rotation reads. Hand-worked statistics pin down the height and colour
 * formulas. One test runs the whole chain, sampling, statistics and columns, on a single bright
 * pixel.
 */
#include "viewer/height_map_3d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

namespace {

// A full patch of one value; with 0 it is also what sampling returns when it cannot read the
// image.
std::vector<std::uint16_t> FlatMap(std::uint16_t value) {
  return std::vector<std::uint16_t>(static_cast<std::size_t>(kHeightMapSide) * kHeightMapSide,
                                    value);
}

// Every pixel holds x + 256 y, so that a sample names the pixel it came from.
std::vector<std::uint16_t> PositionImage() {
  // The largest value, 255 + 256 x 255 = 65535, just fits 16 bits, so no two pixels share a value.
  // A sample of 4132, for example, is 36 + 256 x 16, the pixel (36, 16).
  std::vector<std::uint16_t> pixels(256 * 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) pixels[y * 256 + x] = static_cast<std::uint16_t>(x + 256 * y);
  return pixels;
}

// The row is a map row, which runs opposite to the image, so a caller with patch row j passes 127
// - j.
std::uint16_t At(const std::vector<std::uint16_t>& map, int column, int row) {
  return map[static_cast<std::size_t>(row) * kHeightMapSide + column];
}

TEST(HeightMap3dTest, CrosshairRowsGiveRedLinesThroughThePatchCentre) {
  struct Case {
    int row;  // the viewer's crosshair choice
    std::vector<int> lines;
  };
  // The same positions serve as columns and as rows. Row 7 is size 13, half of which is 6, so its
  // lines lie at 64 - 6 and 64 + 6.
  const Case cases[] = {{0, {}}, {1, {64}}, {2, {63, 65}}, {7, {58, 70}}};
  const std::vector<std::uint16_t> map = FlatMap(1000);
  for (const Case& c : cases) {
    const CrosshairLines lines = CrosshairLinesFor(CrosshairSizeOfRow(c.row));
    // The default statistics have a minimum of 65535, so the value 1000 gets level 0, which is
    // cyan. Red can then come only from the crosshair.
    const std::vector<ColumnInstance> columns = BuildColumns(map, {}, 3.0, false, lines);
    ASSERT_EQ(columns.size(), map.size());
    for (int j = 0; j < kHeightMapSide; ++j) {
      for (int i = 0; i < kHeightMapSide; ++i) {
        const bool onLine = std::ranges::count(c.lines, i) + std::ranges::count(c.lines, j) > 0;
        const bool red = columns[j * kHeightMapSide + i].colour == ColumnColour{1, 0, 0};
        ASSERT_EQ(red, onLine) << "row " << c.row << " column " << i << " row " << j;
      }
    }
  }
}

TEST(HeightMap3dTest, BrightPixelAtThePatchCentreIsTheTallestColumn) {
  // Unequal sides and an off-centre view expose swapped axes, and the patch, columns 106 to 233
  // and rows 26 to 153, lies wholly inside the image.
  const int w = 300, h = 200, cx = 170, cy = 90;
  std::vector<std::uint16_t> pixels(w * h);
  // The background stays within 1000 to 1089. At contrast 3 the ceiling lies about 250 above the
  // minimum, so only the bright pixel reaches height 1, where it is clamped.
  for (int i = 0; i < w * h; ++i) pixels[i] = static_cast<std::uint16_t>(1000 + (i * 37) % 90);
  pixels[cy * w + cx] = 9000;
  const std::vector<std::uint16_t> map = SampleHeightMap(pixels, w, h, cx, cy, {});
  const HeightStats stats = ComputeHeightStats(map);
  for (bool linear : {false, true}) {
    const std::vector<ColumnInstance> columns =
        BuildColumns(map, stats, 3.0, linear, CrosshairLinesFor(-1));
    const auto tallest = std::ranges::max_element(
        columns,
        [](const ColumnInstance& a, const ColumnInstance& b) { return a.height < b.height; });
    // Columns come in map order, so the index splits into column and row by the side length.
    const auto index = tallest - columns.begin();
    EXPECT_EQ(index % kHeightMapSide, 64) << linear;
    EXPECT_EQ(index / kHeightMapSide, 127 - 64) << linear;  // image rows run downwards
    EXPECT_FLOAT_EQ(tallest->height, 1.0f) << linear;
    EXPECT_FLOAT_EQ(tallest->x, 4.0f);
    EXPECT_EQ(std::ranges::count_if(columns, [](const ColumnInstance& c) { return c.height >= 1; }),
              1);
  }
}

TEST(HeightMap3dTest, HeightAndColourFollowTheContrastCeiling) {
  // Ceiling: s x c + m - L = 50 x 3 + 1100 - 1000 = 250 above the minimum.
  const HeightStats stats{1000, 2000, 1100, 50, 1050};
  const ColumnColour cyan{0, 1, 1}, red{1, 0, 0}, yellowGreen{0.2f, 1, 0};
  struct Case {
    std::uint16_t value;
    bool linear;
    double height;
    ColumnColour colour;
  };
  // The linear height divides by the whole range, 2000 - 1000, instead of by 250: the value 1250
  // is a quarter high yet has the colour of level 1. Colour ignores the linear flag, so values
  // beyond either end are clamped to cyan in both modes.
  const Case cases[] = {
      {1250, false, 1.0, cyan},        {1250, true, 0.25, cyan},  // hue 180 at both ends
      {1000, false, 0.0, cyan},        {1000, true, 0.0, cyan},   //
      {1125, false, 0.5, red},         {1125, true, 0.125, red},  // hue 0
      {1200, false, 0.8, yellowGreen}, {2000, true, 1.0, cyan},   // 0.8 is hue 108
      {0, false, 0.0, cyan},           {0, true, -1.0, cyan},  // below the floor only when linear
      {500, true, -0.5, cyan},
  };
  for (const Case& c : cases) {
    const ColumnShape shape = ColumnShapeOf(c.value, stats, 3.0, c.linear);
    EXPECT_NEAR(shape.height, c.height, 0.001) << c.value << " " << c.linear;
    const ColumnColour got = HueColour(shape.level);
    EXPECT_NEAR(got.r, c.colour.r, 0.02) << c.value;
    EXPECT_NEAR(got.g, c.colour.g, 0.02) << c.value;
    EXPECT_NEAR(got.b, c.colour.b, 0.02) << c.value;
  }
}

TEST(HeightMap3dTest, StatisticsCountOnlyValuesAboveOne) {
  // Values of 1 are dropped like zeros, so nothing is left and the defaults come back.
  EXPECT_EQ(ComputeHeightStats(FlatMap(1)), (HeightStats{65535, 0, 1, 1, 0}));
  EXPECT_EQ(ComputeHeightStats(FlatMap(0)), (HeightStats{65535, 0, 1, 1, 0}));
  std::vector<std::uint16_t> map = FlatMap(1);
  const std::uint16_t values[] = {9, 2, 4, 7, 4, 5, 4, 5};  // mean 5, population deviation 2
  // The eight samples sit among ones that must not count; including them would pull the mean down
  // to almost 1.
  std::copy(std::begin(values), std::end(values), map.begin() + 300);
  const HeightStats s = ComputeHeightStats(map);
  EXPECT_EQ(s.minimum, 2);
  EXPECT_EQ(s.maximum, 9);
  EXPECT_DOUBLE_EQ(s.mean, 5);
  // The squared distances add up to 32, and 32 / 8 = 4 has the root 2. Dividing by 7 would give
  // about 2.14.
  EXPECT_DOUBLE_EQ(s.standardDeviation, 2);
  EXPECT_EQ(s.median, 5);  // element 4 of 2 4 4 4 5 5 7 9
}

TEST(HeightMap3dTest, SamplingFollowsTheFlipsAndTheRotation) {
  const std::vector<std::uint16_t> image = PositionImage();
  const PlateOrientation plate{30.0, true};
  const TransformDisplaySettings none{}, flipH{1, 0, 0, 0, 0, 0.0}, flipV{0, 1, 0, 0, 0, 0.0},
      custom90{0, 0, 1, 0, kRotateCustomAngle, 90.0}, northUp{0, 0, 1, 0, kRotateNorthUp, 0.0};
  struct Case {
    const char* name;
    TransformDisplaySettings settings;
    std::optional<PlateOrientation> plate;
    int cx, cy, column, row;  // row j of the patch
    int x, y;                 // the pixel it shows; -1 outside the image
  };
  // Without a transform the first cell is (100 - 64, 80 - 64) = (36, 16). A flip mirrors it to 256
  // - 36 = 220 or 256 - 16 = 240. In the mirrored case the cell lies 20 right of the centre, and
  // at -150 degrees it lands at 128 - 17.3 = 110.7, rounded to 111, and 128 + 10 = 138.
  const Case cases[] = {
      {"plain", none, std::nullopt, 100, 80, 0, 0, 36, 16},
      {"plain, last", none, std::nullopt, 100, 80, 127, 127, 163, 143},
      {"flip h", flipH, std::nullopt, 100, 80, 0, 0, 220, 16},
      {"flip v", flipV, std::nullopt, 100, 80, 0, 0, 36, 240},
      {"custom 90", custom90, std::nullopt, 100, 80, 0, 0, 16, 220},
      {"north up unsolved", northUp, std::nullopt, 100, 80, 0, 0, 36, 16},
      // Mirrored: t = r - 180 = -150 degrees; the view's extra flip is not applied.
      {"north up mirrored", northUp, plate, 128, 128, 64 + 20, 64, 111, 138},
      {"outside", none, std::nullopt, 10, 10, 0, 0, -1, -1},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint16_t> map =
        SampleHeightMap(image, 256, 256, c.cx, c.cy, HeightMapOrientationFor(c.settings, c.plate));
    const int expected = c.x < 0 ? 0 : c.x + 256 * c.y;
    EXPECT_EQ(At(map, c.column, 127 - c.row), expected) << c.name;
  }
}

// The claimed 300 x 200 needs 60000 pixels and only 100 are given. The result is still a map of
// full size, so callers can index it without a check.
TEST(HeightMap3dTest, ShortPixelBufferGivesAnEmptyPatch) {
  const std::vector<std::uint16_t> pixels(100, 5000);
  EXPECT_EQ(SampleHeightMap(pixels, 300, 200, 150, 100, {}), FlatMap(0));
}

}  // namespace
