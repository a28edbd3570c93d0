#include "charts/residual_map.h"

#include <gtest/gtest.h>

namespace {

StarStatRecord Star(double x, double y, double maxRes, double snrPeak = 10.0) {
  StarStatRecord r;
  r.inX = x;
  r.inY = y;
  r.maxRes = maxRes;
  r.snrPeak = snrPeak;
  return r;
}

TEST(ResidualMapTest, PlotAreaKeepsTheFrameAspectCentredInTheBox) {
  struct Case {
    std::optional<FrameSize> frame;
    int divisions;
    int plotWidth, plotHeight, cellWidth, cellHeight, left, top;
  } cases[] = {
      {FrameSize{3000, 2000}, 1, 512, 341, 512, 341, 0, 85},
      {FrameSize{2000, 3000}, 1, 341, 512, 341, 512, 85, 0},
      {FrameSize{3000, 2000}, 2, 512, 341, 256, 170, 0, 86},
      {FrameSize{1000, 1000}, 3, 512, 512, 170, 170, 1, 1},
      {std::nullopt, 1, 0, 0, 0, 0, 256, 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plotWidth * 1000 + c.divisions);
    ResidualMap map;
    map.divisions = c.divisions;
    FitPlotArea(map, c.frame);
    EXPECT_EQ(map.plotWidth, c.plotWidth);
    EXPECT_EQ(map.plotHeight, c.plotHeight);
    const CellGeometry g = ResidualCellGeometry(map);
    EXPECT_EQ(g.cellWidth, c.cellWidth);
    EXPECT_EQ(g.cellHeight, c.cellHeight);
    EXPECT_EQ(g.left, c.left);
    EXPECT_EQ(g.top, c.top);
  }
  ResidualMap map;
  map.divisions = 2;
  FitPlotArea(map, FrameSize{3000, 2000});
  const CellRect r = ResidualCellRect(map, 1, 1);
  EXPECT_EQ(r.left, 256);
  EXPECT_EQ(r.top, 256);
  EXPECT_EQ(r.right, 512);
  EXPECT_EQ(r.bottom, 426);
}

TEST(ResidualMapTest, CellMedianOfQualifyingStars) {
  const FrameSize frame{300, 200};
  struct Case {
    const char* name;
    std::vector<StarStatRecord> records;
    double median;
    int count;
  } cases[] = {
      {"no sample", {Star(200, 50, 1.0)}, -1.0, 0},
      {"one sample", {Star(10, 10, 0.7)}, 0.7, 1},
      {"two give their mean", {Star(10, 10, 0.5), Star(149.9, 99.9, 1.0)}, 0.75, 2},
      {"even count: upper middle",
       {Star(1, 1, 4), Star(2, 2, 1), Star(3, 3, 3), Star(4, 4, 2)},
       3.0,
       4},
      {"edges and peak SNR",
       {Star(0, 0, 1), Star(150, 10, 9), Star(10, 100, 9), Star(10, 10, 9, 1.49),
        Star(10, 10, 2, 1.5)},
       1.5,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CellMedian m = ResidualCellMedian(c.records, frame, 2, 0, 0);
    EXPECT_DOUBLE_EQ(m.median, c.median);
    EXPECT_EQ(m.count, c.count);
  }
  const std::vector<StarStatRecord> lower = {Star(299, 199, 0.3), Star(150, 100, 0.1)};
  EXPECT_EQ(ResidualCellMedian(lower, frame, 2, 1, 1).count, 2);
  // 25 x 4656 / 30 is 3880 exactly; a star on that column belongs to cell 25, not 24.
  const std::vector<StarStatRecord> edge = {Star(3880, 10, 0.4)};
  EXPECT_EQ(ResidualCellMedian(edge, {4656, 3000}, 30, 25, 0).count, 1);
  EXPECT_EQ(ResidualCellMedian(edge, {4656, 3000}, 30, 24, 0).count, 0);
}

TEST(ResidualMapTest, ColourClassesByMedianAndSampleCount) {
  struct Case {
    double median;
    int count;
    int colorClass;
  } cases[] = {
      {0.19, 5, 1}, {0.2, 5, 2}, {0.4, 9, 3}, {0.6, 5, 4}, {0.8, 5, 5},  {1.2, 5, 6},
      {1.6, 5, 7},  {2.0, 5, 8}, {3.0, 5, 9}, {0.1, 4, 0}, {-1.0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.median);
    EXPECT_EQ(ResidualColorClass({c.median, c.count}), c.colorClass);
  }
  EXPECT_EQ(ResidualClassColor(0).r, 64);
  EXPECT_EQ(ResidualClassColor(9).g, 32);
}

TEST(ResidualMapTest, PointerHoversCellsInsideThePlot) {
  ResidualMap map;
  map.divisions = 2;
  FitPlotArea(map, FrameSize{3000, 2000});  // cells 256 x 170 from y 86
  struct Step {
    int x, y;
    bool redraw, hovering;
    int column, row;
  } steps[] = {
      {10, 80, false, false, 0, 0}, {10, 86, true, true, 0, 0},    {255, 255, false, true, 0, 0},
      {256, 256, true, true, 1, 1}, {300, 426, true, false, 1, 1}, {300, 500, false, false, 1, 1},
      {511, 425, true, true, 1, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.x * 1000 + s.y);
    EXPECT_EQ(UpdateResidualHover(map, s.x, s.y), s.redraw);
    EXPECT_EQ(map.hovering, s.hovering);
    EXPECT_EQ(map.hoverColumn, s.column);
    EXPECT_EQ(map.hoverRow, s.row);
  }

  ResidualMap tall;
  FitPlotArea(tall, FrameSize{2000, 3000});  // starts at x 85
  EXPECT_FALSE(UpdateResidualHover(tall, 80, 10));
  EXPECT_TRUE(UpdateResidualHover(tall, 85, 10));

  ResidualMap fine;
  fine.divisions = 32;
  FitPlotArea(fine, FrameSize{31, 20});  // plot 512 x 330: cells 16 x 10
  EXPECT_TRUE(UpdateResidualHover(fine, 100, 100));
  fine.plotHeight = 20;  // fewer pixels than divisions: zero-height cells
  EXPECT_TRUE(UpdateResidualHover(fine, 100, 100));  // leaves
  EXPECT_FALSE(fine.hovering);
  EXPECT_FALSE(UpdateResidualHover(fine, 100, 250));
}

TEST(ResidualMapTest, ReadOutOfTheHoveredCell) {
  std::vector<StarStatRecord> records = {Star(10, 10, 0.25), Star(20, 20, 0.5)};
  std::optional<FrameSize> frame = FrameSize{300, 200};
  bool withReport = true;
  ResidualMapSource source{
      [&] { return frame; },
      [&]() -> const std::vector<StarStatRecord>* { return withReport ? &records : nullptr; }};
  ResidualMap map;
  FitPlotArea(map, frame);
  ResidualReadOut out = HoverReadOut(map, source);
  EXPECT_EQ(out.median, "---");
  EXPECT_EQ(out.count, "0");
  ASSERT_TRUE(UpdateResidualHover(map, 100, 200));
  out = HoverReadOut(map, source);
  EXPECT_EQ(out.median, "0.375");  // fewer than 5 samples still show their median
  EXPECT_EQ(out.count, "2");
  withReport = false;
  out = HoverReadOut(map, source);
  EXPECT_EQ(out.median, "---");
  EXPECT_EQ(out.count, "0");
}

}  // namespace
