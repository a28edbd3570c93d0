#include "charts/plot_graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

std::vector<PlotPoint> PointsOfY(std::initializer_list<double> ys) {
  std::vector<PlotPoint> points;
  double x = 1.0;
  for (double y : ys) points.push_back({x++, y});
  return points;
}

TEST(PlotGraphTest, RangesTakeTheExtremesAndAGuardedTop) {
  struct Case {
    const char* name;
    std::vector<PlotPoint> points;
    double xMin, yMin, xMax, yMax;
  } cases[] = {
      {"no points", {}, 0, 0, 0, 0},
      {"three points: the largest y", PointsOfY({7, 9, 8}), 1, 7, 3, 9},
      {"an outlier above the five largest is dropped", PointsOfY({1, 2, 3, 4, 5, 100}), 1, 1, 6, 2},
      {"without outliers the fifth largest", PointsOfY({6, 1, 5, 2, 4, 3, 7}), 1, 1, 7, 3},
      {"negative values", {{-3, -2}, {-1, -8}}, -3, -8, -1, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double xMin = 99, yMin = 99, xMax = 99, yMax = 99;
    ComputePlotRanges(c.points, xMin, yMin, xMax, yMax);
    EXPECT_EQ(xMin, c.xMin);
    EXPECT_EQ(yMin, c.yMin);
    EXPECT_EQ(xMax, c.xMax);
    EXPECT_EQ(yMax, c.yMax);
  }
}

TEST(PlotGraphTest, ThresholdSearchTakesTheFirstPassingWindowOfNPlusOnePoints) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<PlotPoint> falling = {{1, 20}, {2, 12}, {3, 8}, {4, 9}, {5, 3}};
  std::vector<PlotPoint> ten = PointsOfY({0, 0, 0, 0, 0, 0, 0, 1, 1, 1});
  std::vector<PlotPoint> tenLate = PointsOfY({0, 0, 0, 0, 0, 0, 0, 0, 1, 1});
  struct Case {
    const char* name;
    std::vector<PlotPoint> points;
    double threshold;
    bool below;
    int direction, minSamples;
    double minFraction;
    bool found;
    double fraction, position;
  } cases[] = {
      {"right to left, above", falling, 10, false, kSearchRightToLeft, 1, 0.5, true, 0.5, 3},
      {"no samples finds nothing", falling, 10, false, kSearchRightToLeft, 0, 0.0, false, 0, 0},
      {"left to right, below", falling, 10, true, kSearchLeftToRight, 1, 1.0, true, 1.0, 3},
      {"an unknown direction scans left to right", falling, 10, true, 7, 1, 1.0, true, 1.0, 3},
      // n = 2: a window of only n points would already pass at x = 1.
      {"the window holds n + 1 points", PointsOfY({1, 1, 0, 1, 1}), 1, false, kSearchLeftToRight, 2,
       1.0, true, 1.0, 4},
      {"a window of n points at the end still counts", ten, 1, false, kSearchLeftToRight, 3, 1.0,
       true, 1.0, 8},
      {"windows below n points fail", tenLate, 1, false, kSearchLeftToRight, 3, 1.0, false, 0, 0},
      {"up to down tests x, equality satisfies above",
       {{10, 1}, {5, 2}, {5, 3}},
       5,
       false,
       kSearchUpToDown,
       1,
       1.0,
       true,
       1.0,
       3},
      {"equality satisfies below",
       {{10, 1}, {5, 2}, {5, 3}},
       5,
       true,
       kSearchUpToDown,
       1,
       1.0,
       true,
       1.0,
       3},
      {"not a number satisfies neither",
       {{nan, 4}, {5, 3}, {5, 2}},
       5,
       false,
       kSearchUpToDown,
       1,
       1.0,
       true,
       1.0,
       3},
      {"down to up", {{1, 9}, {8, 2}, {9, 1}}, 8, false, kSearchDownToUp, 1, 1.0, true, 1.0, 1},
      {"equal keys keep their order",
       {{1, 0}, {1, 5}, {2, 5}},
       5,
       false,
       kSearchLeftToRight,
       1,
       1.0,
       true,
       1.0,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ThresholdResult r =
        FindThreshold(c.points, c.threshold, c.below, c.direction, c.minSamples, c.minFraction);
    EXPECT_EQ(r.found, c.found);
    EXPECT_DOUBLE_EQ(r.fraction, c.fraction);
    EXPECT_DOUBLE_EQ(r.position, c.position);
  }
}

TEST(PlotGraphTest, SearchResultTextAndLine) {
  PlotGraph plot;
  plot.points = {{1, 20}, {2, 12}, {3, 8}, {4, 9}, {5, 3}};
  SetPlotAxisNames(plot, "Mag", "SNR");
  EXPECT_EQ(PlotCaption(plot), "Plot: SNR vs Mag");
  plot.xMax = 8;
  plot.threshold = 10;
  plot.searchDirection = kSearchRightToLeft;
  plot.minSamples = 1;
  plot.minFraction = 0.5;
  ComputePlotThreshold(plot);
  EXPECT_EQ(ThresholdText(plot), "[50.0% at Mag=3.000000]");
  auto line = ThresholdLine(plot);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->from.x, 391);  // 50 + int(3 / 8 * 910)
  EXPECT_EQ(line->to.x, 391);
  EXPECT_EQ(line->from.y, 0);
  EXPECT_EQ(line->to.y, 490);

  plot.searchDirection = kSearchUpToDown;  // tests x >= 10: none does
  ComputePlotThreshold(plot);
  EXPECT_EQ(ThresholdText(plot), "<no threshold>");
  EXPECT_FALSE(ThresholdLine(plot));
  EXPECT_EQ(plot.resultFraction, 0.0);

  plot.threshold = 1;
  plot.yMax = 16;
  ComputePlotThreshold(plot);
  EXPECT_EQ(ThresholdText(plot), "[100.0% at SNR=20.000000]");
  EXPECT_FALSE(ThresholdLine(plot));  // y 20 lies above the y range
  plot.yMax = 40;
  line = ThresholdLine(plot);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->from.x, 50);
  EXPECT_EQ(line->to.x, 960);
  EXPECT_EQ(line->from.y, 245);
  EXPECT_EQ(line->to.y, 245);
}

TEST(PlotGraphTest, ValuesMapToPixelsWithTruncation) {
  PlotGraph plot;
  plot.xMax = 91;  // 10 pixels per unit
  plot.yMax = 49;
  EXPECT_EQ(XLabelCount(plot), 18);
  EXPECT_EQ(YLabelCount(plot), 24);
  EXPECT_DOUBLE_EQ(XLabelValue(plot, 1), 5.0);
  EXPECT_DOUBLE_EQ(YLabelValue(plot, 2), 4.0);
  struct Case {
    double x, y;
    int px, py;
    bool inside;
  } cases[] = {
      {0, 0, 50, 490, true},      {45.55, 24.55, 505, 245, true}, {-0.05, -0.05, 50, 490, true},
      {-0.15, 0, 49, 490, false}, {91, 49, 960, 0, true},         {0, 49.25, 50, -2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    const auto p = PlotValueToPixel(plot, c.x, c.y);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, c.px);
    EXPECT_EQ(p->y, c.py);
    EXPECT_EQ(InPlotArea(plot, *p), c.inside);
  }
  plot.yMax = plot.yMin;
  EXPECT_FALSE(PlotValueToPixel(plot, 1, 0));
  EXPECT_DOUBLE_EQ(YLabelValue(plot, 5), 0.0);
}

TEST(PlotGraphTest, ReadOutFollowsTheClampedCursor) {
  PlotGraph plot;
  SetPlotAxisNames(plot, "Mag", "SNR");
  plot.xMax = 91;
  plot.yMax = 49;
  plot.cursorX = 150;
  plot.cursorY = 90;
  EXPECT_EQ(CursorReadOut(plot), "[Mag=10.000000, SNR=40.000000]");
  plot.cursorX = 2000;
  plot.cursorY = -40;
  EXPECT_EQ(CursorReadOut(plot), "[Mag=91.000000, SNR=49.000000]");
}

TEST(PlotGraphTest, SlidersFollowRangesAndDoNotCross) {
  PlotGraph plot;
  plot.xMin = 1.25;
  plot.xMax = 12.5;
  plot.yMax = 20.7;
  PlotSliders s = PlotSlidersFromRanges(plot);
  EXPECT_EQ(s.xLow, 12);
  EXPECT_EQ(s.xHigh, 125);
  EXPECT_EQ(s.minX, 12);
  EXPECT_EQ(s.maxX, 125);
  EXPECT_EQ(s.yLow, 0);
  EXPECT_EQ(s.yHigh, 20);
  EXPECT_EQ(s.minY, 20);
  EXPECT_EQ(s.maxY, 0);

  s.minX = 140;  // past Max X
  ApplyPlotSlider(plot, PlotSlider::kMinX, s);
  EXPECT_EQ(s.minX, 125);
  EXPECT_DOUBLE_EQ(plot.xMin, 12.5);
  s.maxX = 100;  // below Min X
  ApplyPlotSlider(plot, PlotSlider::kMaxX, s);
  EXPECT_EQ(s.maxX, 125);
  EXPECT_DOUBLE_EQ(plot.xMax, 12.5);

  s.minY = 15;
  ApplyPlotSlider(plot, PlotSlider::kMinY, s);
  EXPECT_EQ(s.minY, 15);
  EXPECT_DOUBLE_EQ(plot.yMin, 5.0);
  s.maxY = 18;  // below Min Y on screen
  ApplyPlotSlider(plot, PlotSlider::kMaxY, s);
  EXPECT_EQ(s.maxY, 15);
  EXPECT_DOUBLE_EQ(plot.yMax, 5.0);
  s.maxY = 4;
  ApplyPlotSlider(plot, PlotSlider::kMaxY, s);
  EXPECT_DOUBLE_EQ(plot.yMax, 16.0);
  s.minY = 2;  // above Max Y on screen
  ApplyPlotSlider(plot, PlotSlider::kMinY, s);
  EXPECT_EQ(s.minY, 4);
  EXPECT_DOUBLE_EQ(plot.yMin, 16.0);
}

TEST(PlotGraphTest, AxisNamesAreCut) {
  PlotGraph plot;
  SetPlotAxisNames(plot, std::string(300, 'x'), "y");
  EXPECT_EQ(plot.xName.size(), kPlotAxisNameMax);
  EXPECT_EQ(plot.yName, "y");
}

}  // namespace
