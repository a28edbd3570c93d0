/*
 * Checks the graph geometry from the outside in: the plot rectangle from text sizes, the three
 * kinds of tick marks, the mapping and the fitted line. The tick and mapping tests fill in a
 * GraphLayout by hand instead of calling ComputeGraphLayout, so each one depends only on the
 * fields it sets.
 */
#include "charts/graph_layout.h"

#include <gtest/gtest.h>

namespace {

// A plot rectangle from 50 to 314 wide and 40 to 440 high, its ticks not yet placed.
GraphLayout PlotAt(int left, int right, int top = 40, int bottom = 440) {
  GraphLayout l;
  l.left = left;
  l.right = right;
  l.top = top;
  l.bottom = bottom;
  return l;
}

std::vector<double> ValuesOf(const std::vector<GraphTick>& ticks) {
  std::vector<double> v;
  for (const GraphTick& t : ticks) v.push_back(t.value);
  return v;
}

// Without a legend, left is 30 + 12 + 20 = 62, bottom is 400 - 12 - 14 - 25 = 349 and right is 600
// - 40 = 560. A title gives top 16 + 20 = 36, and its absence a fixed 40. The legend is 40 + 42 =
// 82 wide.
TEST(GraphLayoutTest, LayoutFromMeasuredTexts) {
  GraphMeasures m;
  m.width = 600;
  m.height = 400;
  m.yLabel = {30, 14};
  m.axisTextHeight = 12;
  m.titleHeight = 16;
  m.legendHeading = {40, 18};
  m.legendNumber = {10, 18};
  struct Case {
    bool title, legend;
    int legendCount;
    int left, top, right, bottom, legendLines;
  } const cases[] = {
      {true, false, 0, 62, 36, 560, 349, 0},
      {false, false, 0, 62, 40, 560, 349, 0},
      {true, true, 3, 62, 36, 600 - (20 + 82 + 20), 349, 3},
      // 30 lines do not fit in 313 - 10 pixels at 18 each: 303 / 18 - 1 = 15 are shown.
      {true, true, 30, 62, 36, 600 - (20 + 82 + 20), 349, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.legendCount);
    GraphSettings s;
    s.showTitle = c.title;
    s.showLegend = c.legend;
    s.legendCount = c.legendCount;
    const GraphLayout l = ComputeGraphLayout(s, m);
    EXPECT_EQ(l.left, c.left);
    EXPECT_EQ(l.top, c.top);
    EXPECT_EQ(l.right, c.right);
    EXPECT_EQ(l.bottom, c.bottom);
    EXPECT_EQ(l.legendLines, c.legendLines);
  }
}

TEST(GraphLayoutTest, IntegerTicksSkipWhatFallsLeftOfThePlot) {
  GraphSettings s;
  s.xMin = 0.6;
  s.xMax = 10.6;
  s.xLabelFormat = "%.0f";
  // (264 - 24) / 48 = 5 steps between the first and the last tick position.
  GraphLayout l = PlotAt(50, 314);
  const std::vector<GraphTick> ticks = ComputeIntegerXTicks(s, l, 24);
  EXPECT_EQ(l.firstXTick, 62);
  EXPECT_EQ(l.lastXTick, 62 + 5 * 48);
  // A span of 10 over 5 steps gives a step of 2, starting from 0.6 cut to 0. The 0 itself is
  // dropped.
  EXPECT_EQ(ValuesOf(ticks), (std::vector<double>{2, 4, 6, 8, 10}));
  for (const GraphTick& t : ticks) {
    EXPECT_GE(t.position, l.left);
    EXPECT_EQ(t.labelLeft, t.position);
    EXPECT_EQ(t.labelTop, l.bottom + 5);
    EXPECT_EQ(t.label, std::to_string(static_cast<int>(t.value)));
  }
  // It maps to 62 - 0.06 * 240 = 47.6, cut to 47, which is left of 50.
  EXPECT_LT(MapToPixel(s, l, 0.0, 0.0).x, l.left);  // the value 0 of the first step
}

TEST(GraphLayoutTest, IntegerTicksOfANarrowPlotStepByOne) {
  GraphSettings s;
  s.xMin = 1.0;
  s.xMax = 4.0;
  GraphLayout l = PlotAt(50, 100);  // (50 - 24) / 48 = 0 steps
  const std::vector<GraphTick> ticks = ComputeIntegerXTicks(s, l, 24);
  EXPECT_EQ(l.firstXTick, l.lastXTick);
  // With first and last tick equal, every value maps to the same pixel, 62. That is inside the
  // plot, so none is skipped.
  EXPECT_EQ(ValuesOf(ticks), (std::vector<double>{1, 2, 3, 4}));
}

// Compares the last ticks as printed labels, because their values come from repeated fractions
// such as 10 / 9 and need not be exact.
TEST(GraphLayoutTest, EvenlySpreadTicksEndAtTheMaximum) {
  GraphSettings s;
  s.xMin = 2.0;
  s.xMax = 12.0;
  s.yMin = 10.0;
  s.yMax = 20.0;
  s.yLabelFormat = "%.1f";
  GraphLayout l = PlotAt(50, 350, 40, 440);
  l.yLabel = {30, 20};
  const std::vector<GraphTick> x = ComputeXTicks(s, l, 50);
  ASSERT_EQ(x.size(), 3u);  // (300 - 50) / 100 + 1
  EXPECT_EQ(x.back().label, "12.00");
  EXPECT_EQ(l.firstXTick, 75);
  EXPECT_EQ(l.lastXTick, 275);
  const std::vector<GraphTick> y = ComputeYTicks(s, l, 20);
  ASSERT_EQ(y.size(), 10u);  // (400 - 20 - 10) / 40 + 1
  EXPECT_EQ(y.front().position, 420);
  EXPECT_EQ(y.front().label, "10.0");
  EXPECT_EQ(y.back().label, "20.0");
  // The label's top is 440 - 10 - 20 = 410, which centres a label 20 high on the tick at 420.
  EXPECT_EQ(y.front().labelTop, 410);
  // The drop moves the label by 5 and is no part of the tick's position.
  EXPECT_EQ(ComputeYTicks(s, l, 20, 5).front().labelTop, 415);
  s.yInverted = true;
  // Inverting leaves the tick positions alone and reverses the values, so the lowest tick now
  // carries the maximum.
  EXPECT_EQ(ComputeYTicks(s, l, 20).front().label, "20.0");
}

// Each case lands on a whole pixel, so cutting loses nothing and the way back must return the
// original value.
TEST(GraphLayoutTest, MappingRunsOverTheTickSpanBothWays) {
  GraphSettings s;
  s.xMin = 1.0;
  s.xMax = 5.0;
  s.yMin = 0.0;
  s.yMax = 8.0;
  GraphLayout l;
  l.firstXTick = 100;
  l.lastXTick = 500;
  l.topYTick = 50;
  l.bottomYTick = 450;
  struct Case {
    bool inverted;
    double x, y;
    int px, py;
  } const cases[] = {
      {false, 1.0, 0.0, 100, 450}, {false, 5.0, 8.0, 500, 50}, {false, 3.0, 2.0, 300, 350},
      {true, 1.0, 0.0, 100, 50},   {true, 3.0, 2.0, 300, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.px + c.py);
    s.yInverted = c.inverted;
    const GraphPixel p = MapToPixel(s, l, c.x, c.y);
    EXPECT_EQ(p.x, c.px);
    EXPECT_EQ(p.y, c.py);
    EXPECT_DOUBLE_EQ(PixelToDataX(s, l, p.x), c.x);
    EXPECT_DOUBLE_EQ(PixelToDataY(s, l, p.y), c.y);
  }
  s.yInverted = false;
  s.yMax = s.yMin;  // an empty range puts every value at the minimum
  // 7.0 is far from the range, yet it lands on the bottom tick, where the minimum sits on an axis
  // that is not inverted.
  EXPECT_EQ(MapToPixel(s, l, 3.0, 7.0).y, 450);
}

TEST(GraphLayoutTest, FittedLineEndsOnTheYRange) {
  GraphSettings s;
  s.xMin = 0.0;
  s.xMax = 10.0;
  s.yMin = 2.0;
  s.yMax = 6.0;
  s.lineSlope = 1.0;
  s.lineIntercept = 0.0;
  // y = x runs from 0 to 10 but the range is 2 to 6, so both ends move, to (2, 2) and (6, 6).
  const auto sloped = FittedLineSegment(s);
  ASSERT_TRUE(sloped);
  EXPECT_DOUBLE_EQ(sloped->x0, 2.0);
  EXPECT_DOUBLE_EQ(sloped->y0, 2.0);
  EXPECT_DOUBLE_EQ(sloped->x1, 6.0);
  EXPECT_DOUBLE_EQ(sloped->y1, 6.0);
  s.lineSlope = 0.0;
  s.lineIntercept = 4.0;
  const auto level = FittedLineSegment(s);
  ASSERT_TRUE(level);
  EXPECT_DOUBLE_EQ(level->x0, 0.0);
  EXPECT_DOUBLE_EQ(level->x1, 10.0);
  // One level line below the range and one above it, as each side is a separate condition.
  for (double outside : {1.0, 7.0}) {
    s.lineIntercept = outside;
    EXPECT_FALSE(FittedLineSegment(s)) << outside;
  }
}

}  // namespace
