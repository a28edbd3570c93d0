#include "astrometry/catalog_tiles.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "astrometry/catalog_tile_test_support.h"

namespace {

using varnu::test::SolveFrame;

bool Has(const std::vector<std::int32_t>& keys, double ra, double dec) {
  return std::binary_search(keys.begin(), keys.end(), TileKey(ra, dec));
}

TEST(CatalogTilesTest, KeysNameTheCornerBothWays) {
  struct Case {
    double ra, dec;
    std::int32_t key;
  };
  for (const Case c : {Case{10, 20, 11000 * 100000 + 1000}, Case{359, -1, 8900 * 100000 + 35900},
                       Case{0, -90, 0}, Case{123.25, 72.5, 16250 * 100000 + 12325}}) {
    EXPECT_EQ(TileKey(c.ra, c.dec), c.key);
    const TileCorner corner = DecodeTileKey(c.key);
    EXPECT_DOUBLE_EQ(corner.ra, c.ra);
    EXPECT_DOUBLE_EQ(corner.dec, c.dec);
  }
}

TEST(CatalogTilesTest, PathsOfTheTileTrees) {
  struct Case {
    std::string path, expected;
  };
  const Case cases[] = {
      {DegreeTilePath("/c", {10, 0}, false), "/c/de_N000/ra_010"},
      {DegreeTilePath("/c", {10, 0}, true), "/c/de_S000/ra_010"},
      {DegreeTilePath("/c/", {359, -1}, true), "/c/de_S001/ra_359"},
      {DegreeTilePath("/c", {5, 87}, false), "/c/de_N087/ra_005"},
      {GaiaDr2TilePath("/g", {10.25, 72.5}, false), "/g/KORVIN2-N60-87/N72.50/10.25N72.50.RADX"},
      {GaiaDr2TilePath("/g", {0, -5.25}, true), "/g/KORVIN2-S0-9/S5.25/0.00S5.25.RADX"},
      {GaiaDr2TilePath("/g", {359.75, 19.75}, false), "/g/KORVIN2-N10-19/N19.75/359.75N19.75.RADX"},
      {GaiaDr2TilePath("/g", {1, -59}, true), "/g/KORVIN2-S50-59/S59.00/1.00S59.00.RADX"},
      {GaiaDr2PoleCapPath("/g", {40, 88}, false), "/g/poles/N88.00.RADX"},
      {GaiaDr2PoleCapPath("/g", {40, -88.75}, true), "/g/poles/S88.75.RADX"},
      {GaiaDr2PoleCapPath("/g", {40, 89.25}, false), "/g/poles/N89.RADX"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.path, c.expected);
}

TEST(CatalogTilesTest, FrameOnRaZeroCollectsTilesFromBothSides) {
  ImgFrame frame;
  SolveFrame(frame, 1800, 1800, 0.2, 10.5);  // half a degree across
  const std::vector<std::int32_t> keys = CollectCatalogTiles(frame, false);
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
  for (double dec : {10.0, 11.0}) {
    EXPECT_TRUE(Has(keys, 359, dec)) << dec;
    EXPECT_TRUE(Has(keys, 0, dec)) << dec;
    EXPECT_TRUE(Has(keys, 1, dec)) << dec;
  }
  for (const std::int32_t key : keys) {
    const TileCorner c = DecodeTileKey(key);
    EXPECT_TRUE(c.ra <= 1 || c.ra >= 359) << c.ra;
    EXPECT_TRUE(c.dec == 10 || c.dec == 11) << c.dec;
  }
}

TEST(CatalogTilesTest, QuarterTilesAndTheCentreRow) {
  ImgFrame frame;
  SolveFrame(frame, 1800, 1800, 150.1, -0.3);
  const std::vector<std::int32_t> degree = CollectCatalogTiles(frame, false);
  // The centre's declination truncates toward zero: the row at 0.
  EXPECT_TRUE(Has(degree, 150, 0));
  EXPECT_TRUE(Has(degree, 150, -1));
  const std::vector<std::int32_t> quarter = CollectCatalogTiles(frame, true);
  EXPECT_TRUE(Has(quarter, 150, -0.25));
  EXPECT_TRUE(Has(quarter, 150, -0.5));
  EXPECT_GT(quarter.size(), degree.size());
  for (const std::int32_t key : quarter) {
    const TileCorner c = DecodeTileKey(key);
    EXPECT_DOUBLE_EQ(c.ra * 4, std::trunc(c.ra * 4));
    EXPECT_NEAR(c.ra, 150.1, 1.0);
    EXPECT_NEAR(c.dec, -0.3, 1.0);
  }
}

TEST(CatalogTilesTest, NothingWithoutAPlateSolution) {
  ImgFrame frame;
  frame.SetSize(100, 100);
  EXPECT_TRUE(CollectCatalogTiles(frame, false).empty());
}

}  // namespace
