#include "satellites/earth_polygons.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/test_support.h"

namespace {

TEST(EarthPolygons, ReadsBlocksAndSkipsLinesThatAreNotThreeNumbers) {
  const std::string text =
      "# coastline\r\n"
      "NEW\r\n"
      "6378.1 0 0\r\n"
      "-1.5   2.5    3.5\n"
      "  1 2 3\n"
      "1 2\n"
      "1 2 3 4\n"
      "1 2\t3\n"
      "7 8 9\t comment\n"
      "x 1 2\n"
      "END\n"
      "NEW\n"
      "4 5 6\n"
      "END\n";
  const auto points = ParseEarthPolygons(text);
  ASSERT_EQ(points.size(), 4u);
  EXPECT_DOUBLE_EQ(points[0].x, 6378.1);
  EXPECT_TRUE(points[0].startsPolygon);
  EXPECT_DOUBLE_EQ(points[1].x, -1.5);
  EXPECT_DOUBLE_EQ(points[1].z, 3.5);
  EXPECT_FALSE(points[1].startsPolygon);
  EXPECT_DOUBLE_EQ(points[2].y, 8);
  EXPECT_DOUBLE_EQ(points[3].x, 4);
  EXPECT_TRUE(points[3].startsPolygon);
}

TEST(EarthPolygons, TruncatedOrDamagedFileNeverFails) {
  const auto points = ParseEarthPolygons(std::string("NEW\n1 2 3\n\xff\xfe 9\n4 5") + '\0');
  ASSERT_EQ(points.size(), 1u);
  EXPECT_TRUE(ParseEarthPolygons("").empty());
}

TEST(EarthPolygons, LoadsFromTheMiscFolder) {
  varnu::test::TempDir temp;
  const std::filesystem::path dir = temp.path();
  std::filesystem::create_directories(dir / "000_misc");
  EXPECT_FALSE(LoadEarthPolygons(EarthPolygonsPath(dir.string())).has_value());
  std::ofstream(dir / "000_misc" / "earth_polygons.xyz") << "NEW\n1 2 3\n4 5 6\nEND\n";
  const auto points = LoadEarthPolygons(EarthPolygonsPath(dir.string()));
  ASSERT_TRUE(points.has_value());
  EXPECT_EQ(points->size(), 2u);
}

}  // namespace
