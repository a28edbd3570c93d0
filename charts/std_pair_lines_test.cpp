#include "charts/std_pair_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(StdPairLinesTest, SpreadOfTheAbsoluteResidualsOverTheUsedPoints) {
  // Residuals -0.1 and +0.3 about y = x: |r| 0.1 and 0.3, mean 0.2, deviation sqrt(0.02 / 1).
  const std::vector<StdPairPoint> two = {{1.0, 1.1}, {2.0, 1.7}, {3.0, 9.0, false}};
  EXPECT_NEAR(StdPairSpread(two, 1.0, 0.0), std::sqrt(0.02), 1e-12);
  const std::vector<StdPairPoint> one = {{1.0, 1.5}, {2.0, 0.0, false}};
  EXPECT_EQ(StdPairSpread(one, 1.0, 0.0), 0.0);
  EXPECT_EQ(StdPairSpread(std::vector<StdPairPoint>{{1.0, 1.5, false}}, 1.0, 0.0), 0.0);
}

TEST(StdPairLinesTest, LinesAreClippedToTheYRangeAndDrawnOnlyWithinTheTickSpans) {
  GraphSettings s;  // x and y from 0 to 1
  GraphLayout l;
  l.firstXTick = 10, l.lastXTick = 110, l.topYTick = 10, l.bottomYTick = 110;
  struct Case {
    double slope, intercept;
    bool drawn;
    int ax, ay, bx, by;
  } cases[] = {
      {1.0, 0.0, true, 10, 110, 110, 10},  // corner to corner
      {1.0, 0.5, true, 10, 60, 60, 10},    // the end moved onto the y maximum
      {-1.0, 1.5, true, 60, 10, 110, 60},  // falling: the start moved onto the y maximum
      {-1.0, -0.2, false, 0, 0, 0, 0},     // falling, below the range at both ends
      {2.0, -3.0, false, 0, 0, 0, 0},      // the start moved past the last x tick
      {0.0, -0.5, false, 0, 0, 0, 0},      // level below the range: start at x 0, end below
      {0.0, 0.5, true, 10, 60, 110, 60},   // level inside
  };
  for (const Case& c : cases) {
    const auto line = ClippedPairLine(s, l, c.slope, c.intercept);
    ASSERT_EQ(line.has_value(), c.drawn) << c.slope << " " << c.intercept;
    if (!line) continue;
    EXPECT_EQ(line->a.x, c.ax) << c.slope << " " << c.intercept;
    EXPECT_EQ(line->a.y, c.ay);
    EXPECT_EQ(line->b.x, c.bx);
    EXPECT_EQ(line->b.y, c.by);
  }
}

}  // namespace
