/*
 * Checks the colour table and the strip geometry built on it, with a strip of 520 by 100 pixels.
 * At that width the default range of 2.6 gives 200 pixels per unit of (B-V), so table entries lie
 * 10 pixels apart and the expected positions are whole numbers.
 */
#include "viewer/star_color_strip.h"

#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 520, kHeight = 100;

// A new table has no entries until Build is called.
StarColorTable Built() {
  StarColorTable table;
  table.Build();
  return table;
}

TEST(StarColorTableTest, NearestEntryGivesTheColour) {
  const StarColorTable table = Built();
  ASSERT_EQ(table.Entries().size(), 49u);
  EXPECT_DOUBLE_EQ(table.Entries().front().bv, -0.40);
  EXPECT_DOUBLE_EQ(table.Entries().back().bv, 2.00);
  struct Case {
    double bv;
    std::uint32_t rgb;
  };
  // In the last case 1.37 is 0.02 from 1.35 and 0.03 from 1.40, so the colour of 1.35 is expected.
  for (const Case& c : {
           Case{0.66, 0xFFF1E5},   // nearest is 0.65
           Case{5.0, 0xFF5200},    // beyond the end: 2.00
           Case{-3.0, 0x9BB2FF},   // before the start: -0.40
           Case{0.025, 0xD3DDFF},  // halfway between 0.00 and 0.05: the earlier
           Case{1.37, 0xFFDAAD},
       })
    EXPECT_EQ(table.ColorOf(c.bv), c.rgb) << c.bv;
  StarColorTable empty = Built();
  empty.Clear();
  EXPECT_EQ(empty.ColorOf(0.5), 0u);
}

TEST(StarColorStripTest, PositionsAreClampedToTheStrip) {
  const StarColorStrip strip;
  struct Case {
    double bv;
    int x;
  };
  // The ends of the range map to 0 and to the full width, values outside stay on those ends, and
  // 0.8 is the middle of -0.5 to 2.1.
  for (const Case& c :
       {Case{-0.5, 0}, Case{-0.9, 0}, Case{2.1, kWidth}, Case{2.5, kWidth}, Case{0.8, 260}})
    EXPECT_EQ(StripX(strip, c.bv, kWidth), c.x) << c.bv;
}

TEST(StarColorStripTest, BandPiecesMeetAtTheMidpoints) {
  const StarColorStrip strip;
  const StarColorTable table = Built();
  const std::vector<BandPiece> pieces = BandPieces(strip, table.Entries(), kWidth);
  ASSERT_EQ(pieces.size(), table.Entries().size());
  EXPECT_EQ(pieces.front().left, 0);
  EXPECT_EQ(pieces.back().right, kWidth);
  for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
    // Right edges are exclusive, and each piece covers the first pixel of the next, so no gap can
    // show between them.
    EXPECT_EQ(pieces[i].right, pieces[i + 1].left + 1) << i;
    EXPECT_EQ(pieces[i].rgb, table.Entries()[i].rgb) << i;
  }
  // 0.80 and 0.85 lie at 260 and 270: the piece of 0.85 starts at 265.
  EXPECT_EQ(pieces[25].left, 265);
}

TEST(StarColorStripTest, MarkersSitOnEitherSideOfTheBand) {
  StarColorStrip strip;
  // 3.0 lies beyond the strip's 2.1 and the table's 2.00, so the star's marker stands at the right
  // edge in the last colour.
  strip.starBV = 3.0;
  const StarColorTable table = Built();
  const StripMarker sun = SunMarker(strip, table, kWidth, kHeight);
  EXPECT_EQ(sun.apex, (StripPoint{StripX(strip, 0.656, kWidth), 55}));
  EXPECT_EQ(sun.baseLeft, (StripPoint{sun.apex.x - 10, 70}));
  EXPECT_EQ(sun.baseRight, (StripPoint{sun.apex.x + 10, 70}));
  EXPECT_EQ(sun.rgb, 0xFFF1E5u);
  const StripMarker star = StarMarker(strip, table, kWidth, kHeight);
  EXPECT_EQ(star.apex, (StripPoint{kWidth, 45}));
  EXPECT_EQ(star.baseLeft, (StripPoint{kWidth - 10, 30}));
  EXPECT_EQ(star.rgb, 0xFF5200u);
}

TEST(StarColorStripTest, LabelsStayInsideAndCaptionFollowsTheColour) {
  struct Case {
    int x, left;
  };
  // With a width of 60 the first label starts at 200 - 30 = 170. The second would start at -20 and
  // moves to 0; the third would start at 485 and moves back to 460.
  for (const Case& c : {Case{200, 170}, Case{10, 0}, Case{kWidth - 5, kWidth - 60}})
    EXPECT_EQ(LabelLeft(c.x, 60, kWidth), c.left) << c.x;
  StarColorStrip strip;
  strip.starBV = 0.656;
  EXPECT_EQ(BvCaption(strip), "(B-V): 0.66");
  strip.hasStarColor = 0;
  EXPECT_EQ(BvCaption(strip), "(B-V): Not available");
}

}  // namespace
