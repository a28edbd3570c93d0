#include "viewer/marker_settings.h"

#include <gtest/gtest.h>

#include "foundation/paths.h"
#include "tests/test_support.h"

namespace {

using varnu::test::Put;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

std::string FilePath() {
  return DataFolderFile("/settings_marker_conf.dat");
}

const MarkerSettings kStored{0x123456, 3, 0xABCDEF, 1, 0, 25, 2, 0x00FF00, 2};

std::vector<unsigned char> StoredFile(std::int32_t tag, std::size_t size = 40) {
  std::vector<unsigned char> b(40, 0);
  Put<std::int32_t>(b, 0, tag);
  const std::int32_t values[] = {0x123456, 3, 0xABCDEF, 1, 0, 25, 2, 0x00FF00, 2};
  for (int i = 0; i < 9; ++i) Put<std::int32_t>(b, 4 + 4 * i, values[i]);
  b.resize(size);
  return b;
}

TEST(MarkerSettings, DefaultsWithoutFile) {
  ScopedDataDir data;
  MarkerSettings s = kStored;
  EXPECT_FALSE(ReadMarkerSettings(s));
  EXPECT_EQ(s.marker1Color, 0xFF80);  // green
  EXPECT_EQ(s.marker1Style, kMarkerCircle);
  EXPECT_EQ(s.marker2Color, 0xEC9FF);  // orange
  EXPECT_EQ(s.marker2Style, kMarkerDiamond);
  EXPECT_EQ(s.markerVisibility, 1);
  EXPECT_EQ(s.markerRadius, 7);
  EXPECT_EQ(s.markerThickness, 0);
  EXPECT_EQ(s.lineColor, 0x1DE6B5);
  EXPECT_EQ(s.lineMode, 1);
}

TEST(MarkerSettings, ReadsAHandWrittenFileAndIgnoresOthers) {
  struct Case {
    std::int32_t tag;
    std::size_t size;
    bool read;
  } cases[] = {{0x1FFFF, 40, true}, {0x20000, 40, false}, {0x1FFFF, 39, false}};
  for (const Case& c : cases) {
    ScopedDataDir data;
    WriteFileBytes(FilePath(), StoredFile(c.tag, c.size));
    MarkerSettings s;
    EXPECT_EQ(ReadMarkerSettings(s), c.read) << c.tag << " " << c.size;
    EXPECT_EQ(s, c.read ? kStored : MarkerSettings{}) << c.tag;
  }
}

TEST(MarkerSettings, WritesTheTagAndNineFields) {
  ScopedDataDir data;
  WriteMarkerSettings(kStored);
  EXPECT_EQ(ReadFileBytes(FilePath()), StoredFile(0x1FFFF));
}

TEST(MarkerSettings, StylePreviewGeometry) {
  const MarkerStylePreview circle = PreviewMarkerStyle(kMarkerCircle, 30, 20);
  EXPECT_TRUE(circle.ellipse);
  EXPECT_EQ(circle.topLeft.x, 6);
  EXPECT_EQ(circle.topLeft.y, 4);
  EXPECT_EQ(circle.bottomRight.x, 24);
  EXPECT_EQ(circle.bottomRight.y, 16);
  EXPECT_TRUE(PreviewMarkerStyle(kMarkerSquare, 30, 20).rectangle);

  const MarkerStylePreview diamond = PreviewMarkerStyle(kMarkerDiamond, 30, 20);
  ASSERT_EQ(diamond.lines.size(), 1u);
  const std::vector<std::pair<int, int>> expected = {{15, 4}, {6, 10}, {15, 16}, {23, 10}, {15, 4}};
  ASSERT_EQ(diamond.lines[0].size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(diamond.lines[0][i].x, expected[i].first) << i;
    EXPECT_EQ(diamond.lines[0][i].y, expected[i].second) << i;
  }

  const MarkerStylePreview ticks = PreviewMarkerStyle(kMarkerTicks, 30, 20);
  ASSERT_EQ(ticks.lines.size(), 2u);
  EXPECT_EQ(ticks.lines[0][0].y, 4);
  EXPECT_EQ(ticks.lines[0][1].y, 8);  // 2 pixels above the centre
  EXPECT_EQ(ticks.lines[1][0].x, 24);
  EXPECT_EQ(ticks.lines[1][1].x, 17);  // 2 pixels right of the centre
  EXPECT_TRUE(PreviewMarkerStyle(9, 30, 20).lines.empty());
}

}  // namespace
