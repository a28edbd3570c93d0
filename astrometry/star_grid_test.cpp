/*
 * Checks the grid from filing to matching on small hand-made star lists. The first test covers
 * cell clamping, the next two the choice, order and scaling of descriptor neighbours, and the last
 * one runs both kinds of matching pass against a single reference star. The lists are named
 * variables because the grid only views them.
 */
#include "astrometry/star_grid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

StarMeasurement StarAt(double x, double y) {
  StarMeasurement s;
  s.x = x;
  s.y = y;
  s.transformedX = x;
  s.transformedY = y;
  return s;
}

// Counts slots by the same rule as the matcher: a slot is used when either of its offsets is
// nonzero.
std::int32_t FilledEntries(const StarMeasurement& s) {
  std::int32_t n = 0;
  for (std::int32_t k = 0; k < kDescriptorNeighbours; ++k) {
    if (s.descriptor[k] != 0 || s.descriptor[k + kDescriptorNeighbours] != 0) ++n;
  }
  return n;
}

TEST(StarGrid, FilesStarsByClampedCell) {
  // With 128 px cells, (-3, 5000) clamps from row 39 to 23 and lands in column 0, (300, 200) falls
  // in column 2, row 1, and (5000, -1) clamps to column 31, row 0.
  const std::vector<StarMeasurement> stars = {StarAt(-3, 5000), StarAt(300, 200), StarAt(5000, -1)};
  const StarGrid grid(stars, 4000, 3000);
  EXPECT_EQ(grid.Columns(), 32);
  EXPECT_EQ(grid.Rows(), 24);
  ASSERT_EQ(grid.Cell(0, 23).size(), 1u);
  EXPECT_EQ(grid.Cell(0, 23)[0], 0);
  ASSERT_EQ(grid.Cell(2, 1).size(), 1u);
  ASSERT_EQ(grid.Cell(31, 0).size(), 1u);
  EXPECT_TRUE(grid.Cell(-1, 0).empty());
}

TEST(StarGrid, DescriptorSkipsCloseNeighboursAndOrdersByDistance) {
  // The star at 3 px is skipped. The others rank at 14.2, 20 and 40 px, unlike their list order,
  // and 10.01 px becomes 300.3, rounded to 300.
  const std::vector<StarMeasurement> stars = {StarAt(500, 500), StarAt(503, 500), StarAt(520, 500),
                                              StarAt(510.01, 489.99), StarAt(500, 540)};
  const StarGrid grid(stars, 1000, 1000);
  StarMeasurement s = stars[0];
  // Stale values must be cleared: a leftover 7 would count as a filled slot.
  s.descriptor.fill(7);
  grid.ComputeDescriptor(s);
  EXPECT_EQ(FilledEntries(s), 3);
  EXPECT_EQ(s.descriptor[0], 300);
  EXPECT_EQ(s.descriptor[kDescriptorNeighbours], -300);
  EXPECT_EQ(s.descriptor[1], 600);
  EXPECT_EQ(s.descriptor[kDescriptorNeighbours + 2], 1200);
}

TEST(StarGrid, DescriptorKeepsTwelveNearest) {
  std::vector<StarMeasurement> stars = {StarAt(600, 600)};
  // Neighbours stand at 6, 12, ... 90 px, so the twelfth and last one kept is at 72 px.
  for (int i = 1; i <= 15; ++i) stars.push_back(StarAt(600 + 6.0 * i, 600));
  const StarGrid grid(stars, 1200, 1200);
  StarMeasurement s = stars[0];
  grid.ComputeDescriptor(s);
  EXPECT_EQ(FilledEntries(s), 12);
  EXPECT_EQ(s.descriptor[11], 30 * 72);
}

// A reference star with neighbours at three offsets; the target agrees on `agreeing` of them.
struct MatchCase {
  const char* name;
  std::int32_t pass;
  double targetX;     // transformed x; y is 500
  double correctedX;  // corrected x; y is 500
  std::int32_t agreeing;
  bool matches;
};

TEST(StarGrid, MatchesByDescriptorThenByCorrectedPosition) {
  const MatchCase cases[] = {
      {"pass 0, three agreeing neighbours", 0, 510, 0, 3, true},
      {"pass 0, two agreeing neighbours", 0, 510, 0, 2, false},
      {"pass 0, 30.5 px away", 0, 530.5, 0, 3, false},
      {"pass 0, 29.5 px away", 0, 529.5, 0, 3, true},
      {"pass 1, corrected 2 px away", 1, 560, 502, 0, true},
      {"pass 1, corrected 2.01 px away", 1, 510, 502.01, 0, false},
  };
  std::vector<StarMeasurement> refs = {StarAt(500, 500)};
  // Extracted and transformed positions differ here, so the test can tell which of them a match
  // returns.
  refs[0].x = 123.0;
  refs[0].y = 456.0;
  const std::int16_t offsets[][2] = {{300, 0}, {0, 450}, {-600, -150}};
  for (std::int32_t k = 0; k < 3; ++k) {
    refs[0].descriptor[k] = offsets[k][0];
    refs[0].descriptor[k + kDescriptorNeighbours] = offsets[k][1];
  }
  const StarGrid grid(refs, 1000, 1000);
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    StarMeasurement t = StarAt(c.targetX, 500);
    t.correctedX = c.correctedX;
    t.correctedY = 500;
    for (std::int32_t k = 0; k < 3; ++k) {
      const bool agree = k < c.agreeing;
      // 14 units is 0.47 px and agrees; 16 units is 0.53 px and does not. The three offsets lie
      // far apart, so no slot agrees with a different one by chance.
      t.descriptor[k] = static_cast<std::int16_t>(offsets[k][0] + (agree ? 14 : 16));
      t.descriptor[k + kDescriptorNeighbours] = offsets[k][1];
    }
    const auto match = grid.FindMatch(c.pass, t);
    ASSERT_EQ(match.has_value(), c.matches);
    if (match) {
      EXPECT_EQ(match->x, 123.0);
      EXPECT_EQ(match->y, 456.0);
    }
  }
}

}  // namespace
