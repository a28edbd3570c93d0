/*
 * Checks the cut's geometry and the binned pixels separately, from tables of named cases. Both
 * tests build their settings with Record and pass them through ComputeSubsetGeometry; the second
 * hands that geometry on to BinSubsetTile and compares the tile with a formula for each output
 * pixel. Everything stays in memory, so neither the folders nor the writing of files is exercised
 * here.
 */
#include "improc/image_subset_processor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

SubsetProcessor Record(int bin, int horizontal, int vertical) {
  SubsetProcessor r;
  r.bin = bin, r.horizontalDivisions = horizontal, r.verticalDivisions = vertical;
  return r;
}

TEST(ImageSubsetProcessor, GeometryFollowsSizeCropsBinAndDivisions) {
  struct Case {
    const char* name;
    int width, height;
    SubsetProcessor record;
    SubsetGeometry expected;
  };
  // Takes the settings by value, so an edit made for one case cannot reach another.
  auto with = [](SubsetProcessor r, auto edit) {
    edit(r);
    return r;
  };
  // The expected values are tile width, tile height, x0 and y0. Tile sizes are in binned pixels
  // but the origin is in source pixels: height 100 of 300 at bin 2 gives 50 rows, starting at (300
  // - 100) / 2 = 100.
  const Case cases[] = {
      {"4096 square, bin 2, 2 x 2", 4096, 4096, Record(2, 2, 2), {1024, 1024, 0, 0}},
      {"desired width 1000 of 1200",
       1200,
       800,
       with(Record(1, 1, 1), [](SubsetProcessor& r) { r.width = 1000; }),
       {1000, 800, 100, 0}},
      {"desired height 100 of 300, bin 2",
       400,
       300,
       with(Record(2, 1, 1), [](SubsetProcessor& r) { r.height = 100; }),
       {200, 50, 0, 100}},
      {"bin 3 of 100", 100, 100, Record(3, 1, 1), {33, 33, 0, 0}},
      {"tiny raised to 4", 8, 8, Record(4, 1, 1), {4, 4, 0, 0}},
      {"margins",
       100,
       100,
       with(Record(1, 1, 1),
            [](SubsetProcessor& r) {
              // Uneven margins show which side each one takes: 100 - 5 - 7 = 88 columns and 100 -
              // 10 - 20 = 70 rows, starting at left 5 and top 10.
              r.cropTop = 10, r.cropRight = 7, r.cropBottom = 20, r.cropLeft = 5;
            }),
       {88, 70, 5, 10}},
      {"percent crop left 10 of 2000",
       2000,
       1000,
       with(Record(1, 1, 1),
            [](SubsetProcessor& r) {
              r.percent = true;
              r.cropLeft = 10;
              r.cropTop = 5;
            }),
       {1800, 950, 200, 50}},
      {"percent width 50 of 2000",
       2000,
       1000,
       with(Record(1, 2, 1),
            [](SubsetProcessor& r) {
              // Half of 2000 is 1000 columns, centred at 500 and then split into two tiles of 500.
              r.percent = true;
              r.width = 50;
            }),
       {500, 1000, 500, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SubsetGeometry g = ComputeSubsetGeometry(c.record, c.width, c.height);
    EXPECT_EQ(g.tileWidth, c.expected.tileWidth);
    EXPECT_EQ(g.tileHeight, c.expected.tileHeight);
    EXPECT_EQ(g.x0, c.expected.x0);
    EXPECT_EQ(g.y0, c.expected.y0);
  }
}

TEST(ImageSubsetProcessor, TilesCoverTheirBlockAndPositionsOutsideAddNothing) {
  struct Case {
    const char* name;
    int size, bin, divisions;
    int j, i;
    // Source value at (x, y), and the expected tile value at (x, y).
    std::uint16_t (*source)(int, int);
    int (*expected)(int, int);
  };
  const Case cases[] = {
      // Tile (1, 0) of 2 x 2 at bin 2 takes columns 8 to 15 and rows 0 to 7.
      {"tile (1, 0)", 16, 2, 2, 1, 0,
       [](int x, int y) -> std::uint16_t { return x >= 8 && y < 8 ? 1000 : 0; },
       [](int, int) { return 1000; }},
      {"tile (0, 1)", 16, 2, 2, 0, 1,
       [](int x, int y) -> std::uint16_t { return x >= 8 && y < 8 ? 1000 : 0; },
       [](int, int) { return 0; }},
      {"bin 3 leaves the last row and column", 100, 3, 1, 0, 0,
       [](int x, int y) -> std::uint16_t { return x == 99 || y == 99 ? 65535 : 300; },
       [](int, int) { return 300; }},
      {"bin 4 of 6 reaches outside", 6, 4, 1, 0, 0, [](int, int) -> std::uint16_t { return 400; },
       [](int x, int y) {
         // The 4 x 4 minimum tile at bin 4 spans 16 source positions while the image has 6. Block
         // 0 has 4 columns inside, block 1 has 2 and the rest none; each inside pixel adds 400 /
         // 16 = 25, so output (1, 1) is 2 x 2 x 25 = 100.
         return (x == 0 ? 4 : x == 1 ? 2 : 0) * (y == 0 ? 4 : y == 1 ? 2 : 0) * 25;
       }},
      {"truncated mean", 8, 2, 1, 0, 0,
       [](int x, int y) -> std::uint16_t { return static_cast<std::uint16_t>(65500 + x + 2 * y); },
       // Block sums 4 x 65500 + 2 (4x + 1) + 4 (4y + 1): each mean ends in .5.
       [](int x, int y) { return 65500 + 2 * x + 4 * y + 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint16_t> source(std::size_t(c.size) * c.size);
    for (int y = 0; y < c.size; ++y)
      for (int x = 0; x < c.size; ++x) source[std::size_t(y) * c.size + x] = c.source(x, y);
    const SubsetGeometry g =
        ComputeSubsetGeometry(Record(c.bin, c.divisions, c.divisions), c.size, c.size);
    // Filled with 1 so that a pixel the call leaves unwritten fails even where 0 is expected.
    std::vector<std::uint16_t> tile(std::size_t(g.tileWidth) * g.tileHeight, 1);
    BinSubsetTile(source, c.size, c.size, g, c.bin, c.j, c.i, tile);
    for (int y = 0; y < g.tileHeight; ++y)
      for (int x = 0; x < g.tileWidth; ++x)
        ASSERT_EQ(tile[std::size_t(y) * g.tileWidth + x], c.expected(x, y)) << x << "," << y;
  }
}

}  // namespace
