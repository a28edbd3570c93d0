#include "improc/line_fixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "improc/test_sky_images.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr int kSkyMedian = 1000;
constexpr int kLine = 1022;  // 20 ADU above the sky
constexpr int kQuiet = 998;  // the rows beside a defective row, below the bright-area threshold

using Image = varnu::test::SkyImage;

// Never deviant with the default offset of 10.
Image Sky() {
  return varnu::test::ScatteredSky(kWidth, kHeight);
}

void AddRow(Image& image, int y, int x0, int length) {
  for (int x = 0; x < image.width; ++x) image.at(x, y - 1) = image.at(x, y + 1) = kQuiet;
  for (int x = x0; x < x0 + length; ++x) image.at(x, y) = kLine;
}

// Runs the fixer; the result buffer must come back equal to the image.
Image Fixed(Image image, int direction, LineFixerSettings settings = {}) {
  std::vector<std::uint16_t> result(image.pixels.size(), 7);
  FixLines(settings, image.pixels, result, image.width, image.height, direction);
  EXPECT_EQ(result, image.pixels);
  return image;
}

bool IsSkyNoise(int value) {
  return std::abs(value - kSkyMedian) <= 20;
}

// Every pixel outside the rows (or columns) named is byte-equal.
void ExpectUnchangedOutside(const Image& before, const Image& after, bool rows,
                            std::vector<int> lines) {
  for (int y = 0; y < before.height; ++y)
    for (int x = 0; x < before.width; ++x) {
      const int line = rows ? y : x;
      if (std::find(lines.begin(), lines.end(), line) != lines.end()) continue;
      ASSERT_EQ(after.at(x, y), before.at(x, y)) << x << "," << y;
    }
}

TEST(LineFixerTest, LongRowIsReplacedBySkyNoiseShortRowIsNot) {
  Image image = Sky();
  AddRow(image, 80, 100, 30);
  AddRow(image, 200, 100, 60);
  const Image fixed = Fixed(image, kLineFixHorizontal);
  ExpectUnchangedOutside(image, fixed, true, {200});
  for (int x = 100; x < 130; ++x) EXPECT_EQ(fixed.at(x, 80), kLine) << x;
  // The forward scan marks from its 50th step on, the backward scan the row's beginning.
  for (int x : {100, 105, 110, 149, 155, 159}) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(IsSkyNoise(fixed.at(x, 200))) << fixed.at(x, 200);
  }
}

TEST(LineFixerTest, SaturatedStarOnADefectiveRowKeepsItsPixels) {
  Image image = Sky();
  AddRow(image, 150, 0, kWidth);
  for (int y = 148; y <= 152; ++y)
    for (int x = 198; x <= 202; ++x) image.at(x, y) = 65535;
  const Image fixed = Fixed(image, kLineFixHorizontal);
  for (int y = 148; y <= 152; ++y)
    for (int x = 198; x <= 202; ++x) EXPECT_EQ(fixed.at(x, y), 65535) << x << "," << y;
  for (int x : {20, 100, 190, 210, 300, 380}) EXPECT_TRUE(IsSkyNoise(fixed.at(x, 150))) << x;
}

TEST(LineFixerTest, BadColumnIsRemovedAndTheRestIsByteEqual) {
  Image image = Sky();
  for (int y = 0; y < kHeight; ++y) image.at(123, y) = 900;
  const Image fixed = Fixed(image, kLineFixVertical);
  ExpectUnchangedOutside(image, fixed, false, {123});
  for (int y = 0; y < kHeight; ++y) ASSERT_TRUE(IsSkyNoise(fixed.at(123, y))) << y;
}

TEST(LineFixerTest, RowsAndColumnsAreFixedAsTheFlagsSay) {
  Image image = Sky();
  AddRow(image, 100, 0, kWidth);
  for (int y = 0; y < kHeight; ++y) image.at(123, y) = 900;
  struct Case {
    bool rows, columns;
  };
  for (const Case& c :
       {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(testing::Message() << c.rows << c.columns);
    LineFixerSettings settings;
    settings.fixHorizontal = c.rows;
    settings.fixVertical = c.columns;
    Image fixed = image;
    std::vector<std::uint16_t> scratch(image.pixels.size());
    FixRowsThenColumns(settings, fixed.pixels, scratch, kWidth, kHeight);
    for (int x : {30, 200, 350}) EXPECT_EQ(IsSkyNoise(fixed.at(x, 100)), c.rows) << x;
    for (int y : {30, 99, 200}) EXPECT_EQ(IsSkyNoise(fixed.at(123, y)), c.columns) << y;
  }
}

TEST(LineFixerTest, BorderRowsAndNoPassesLeaveTheImageUnchanged) {
  struct Case {
    const char* name;
    int row;
    int passes;
  };
  for (const Case& c : {Case{"row in the top border", 6, 1}, Case{"bottom border", kHeight - 7, 1},
                        Case{"no passes", 100, 0}, Case{"negative passes", 100, -2}}) {
    SCOPED_TRACE(c.name);
    Image image = Sky();
    AddRow(image, c.row, 0, kWidth);
    LineFixerSettings settings;
    settings.passes = c.passes;
    EXPECT_EQ(Fixed(image, kLineFixHorizontal, settings).pixels, image.pixels);
  }
}

// A 15 x 15 image of 1000 whose centre and across-line neighbours the cases set.
struct DeviantCase {
  const char* name;
  int centre;
  std::vector<int> before;  // values at distance 1, 2, ... on the upper or left side
  std::vector<int> after;
  bool acrossVertical = true;
  bool lineIsVertical = false;  // the neighbours lie left and right
  LineFixerSettings settings = {};
  int expected = 0;
};

int Deviance(const DeviantCase& c) {
  std::vector<std::uint16_t> pixels(15 * 15, 1000);
  const auto put = [&](int dx, int dy, int v) {
    pixels[static_cast<std::size_t>(7 + dy) * 15 + 7 + dx] = static_cast<std::uint16_t>(v);
  };
  put(0, 0, c.centre);
  for (std::size_t i = 0; i < c.before.size(); ++i) {
    const int d = static_cast<int>(i) + 1;
    c.lineIsVertical ? put(-d, 0, c.before[i]) : put(0, -d, c.before[i]);
  }
  for (std::size_t i = 0; i < c.after.size(); ++i) {
    const int d = static_cast<int>(i) + 1;
    c.lineIsVertical ? put(d, 0, c.after[i]) : put(0, d, c.after[i]);
  }
  return IsLineDeviant(c.settings, pixels, 15, 15, c.acrossVertical, 7, 7);
}

LineFixerSettings With(bool compareMax, bool compareMin, bool firstOrder, int offset = 10) {
  LineFixerSettings s;
  s.compareMax = compareMax;
  s.compareMin = compareMin;
  s.firstOrder = firstOrder;
  s.aduOffset = offset;
  return s;
}

TEST(LineFixerTest, DeviationComparesBothSidesWithTheChosenOrderStatistic) {
  const LineFixerSettings second = With(true, true, false);
  const std::vector<DeviantCase> cases = {
      {"just above the offset", 1011, {}, {}, true, false, {}, 1},
      {"at the offset", 1010, {}, {}, true, false, {}, 0},
      {"just below", 989, {}, {}, true, false, {}, 1},
      {"at the offset below", 990, {}, {}, true, false, {}, 0},
      {"maxima not compared", 1500, {}, {}, true, false, With(false, true, true), 0},
      {"minima not compared", 500, {}, {}, true, false, With(true, false, true), 0},
      {"one bright neighbour, first order", 1500, {2000}, {}, true, false, {}, 0},
      {"one bright neighbour, second order", 1500, {2000}, {}, true, false, second, 1},
      {"repeated maximum fills both", 1500, {1000, 2000, 2000}, {}, true, false, second, 0},
      {"repeated minimum fills both", 500, {}, {0, 1000, 0}, true, false, second, 0},
      {"only one side stands out",
       1500,
       {},
       {1000, 1000, 1000, 1000, 1000, 1000, 1600},
       true,
       false,
       {},
       0},
      {"minima minus a large offset are negative",
       0,
       {},
       {},
       true,
       false,
       With(true, true, true, 2000),
       0},
      {"neighbours on the line itself", 1500, {2000}, {2000}, true, true, {}, 1},
      {"across the other axis", 1500, {2000}, {2000}, false, true, {}, 0},
  };
  for (const DeviantCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Deviance(c), c.expected);
  }
}

TEST(LineFixerTest, PixelsWithinSevenOfAnEdgeAreNeverDeviant) {
  const int w = 40, h = 30;
  struct Case {
    int x, y, expected;
  };
  for (const Case& c : {Case{6, 15, 0}, Case{7, 15, 1}, Case{w - 8, 15, 1}, Case{w - 7, 15, 0},
                        Case{20, 6, 0}, Case{20, 7, 1}, Case{20, h - 8, 1}, Case{20, h - 7, 0}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    std::vector<std::uint16_t> pixels(static_cast<std::size_t>(w) * h, 1000);
    pixels[static_cast<std::size_t>(c.y) * w + c.x] = 3000;
    for (bool across : {true, false})
      EXPECT_EQ(IsLineDeviant({}, pixels, w, h, across, c.x, c.y), c.expected);
  }
}

}  // namespace
