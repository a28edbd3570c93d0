#include "viewer/catalog_star_marks.h"

#include <gtest/gtest.h>

#include "tests/simple_plate.h"
#include "viewer/star_color_table.h"

namespace {

constexpr double kRa = 150.0, kDec = 20.0;
constexpr int kWidth = 200, kHeight = 100;

CatalogStar Star(double ra, double dec, double magnitude, std::uint16_t flags = kStarFromCatalog) {
  CatalogStar s;
  s.ra = ra;
  s.dec = dec;
  s.magnitude = magnitude;
  s.flags = flags;
  return s;
}

TEST(CatalogStarMarks, OnlyStarsInsideTheFrameAreMarked) {
  // A star at the plate's reference pixel lands on it, to about 1e-11 pixel.
  constexpr double e = 1e-9;
  const struct {
    double x, y;
    bool marked;
  } cases[] = {{e, 10, true}, {-e, 10, false}, {kWidth - e, 10, true},  {kWidth + e, 10, false},
               {10, e, true}, {10, -e, false}, {10, kHeight - e, true}, {10, kHeight + e, false}};
  StarColorTable colours;
  colours.Build();
  for (const auto& c : cases) {
    const WCSSolution plate = varnu::test::SimplePlate(c.x, c.y, kRa, kDec);
    const CatalogStarList stars = {Star(kRa, kDec, 12.0)};
    const std::vector<OverlayStar> marks =
        BuildCatalogStarMarks(plate, kWidth, kHeight, stars, colours);
    EXPECT_EQ(marks.size(), c.marked ? 1u : 0u) << c.x << " " << c.y;
  }
}

TEST(CatalogStarMarks, FlagsAndColourOfBMinusV) {
  const WCSSolution plate = varnu::test::SimplePlate(50, 50, kRa, kDec);
  StarColorTable colours;
  colours.Build();
  CatalogStar coloured = Star(kRa, kDec, 12.0, kStarFromCatalog | kStarHasBV);
  coloured.SetBand(kSlotB, 13.5);
  coloured.SetBand(kSlotV, 12.85);  // B-V 0.65
  CatalogStar grey = Star(kRa, kDec, 12.0, kStarFromCatalog | kStarInMagnitudeLimits);
  grey.SetBand(kSlotB, 13.5);
  grey.SetBand(kSlotV, 12.85);  // colours ignored without the B and V flag
  const CatalogStarList stars = {coloured, grey};
  const std::vector<OverlayStar> marks =
      BuildCatalogStarMarks(plate, kWidth, kHeight, stars, colours);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0].flags, kStarFromCatalog | kStarHasBV);
  EXPECT_EQ(marks[0].colour, colours.ColorOf(0.65));
  EXPECT_NE(marks[0].colour, 0u);
  EXPECT_EQ(marks[1].colour, 0u);
  // An empty table gives black.
  const StarColorTable empty;
  EXPECT_EQ(BuildCatalogStarMarks(plate, kWidth, kHeight, stars, empty)[0].colour, 0u);
}

TEST(CatalogStarMarks, CoordinateFileKeepsThirtyPixelsFromEveryEdge) {
  const struct {
    double x, y, magnitude;
    const char* line;
  } cases[] = {
      {30, 30, 12, "30, 30\r\n"},
      {29.99, 50, 12, ""},
      {kWidth - 30.01, kHeight - 30.01, 12, "169, 69\r\n"},
      {kWidth - 30, 50, 12, ""},
      {50, kHeight - 30, 12, ""},
      {50.7, 40.2, 99, "50, 40\r\n"},
      {50, 40, 99.5, ""},
      {50, 40, -0.5, ""},
  };
  for (const auto& c : cases) {
    const WCSSolution plate = varnu::test::SimplePlate(c.x, c.y, kRa, kDec);
    const CatalogStarList stars = {Star(kRa, kDec, c.magnitude)};
    EXPECT_EQ(CoordinateFileText(plate, kWidth, kHeight, stars), c.line) << c.x << " " << c.y;
  }
}

}  // namespace
