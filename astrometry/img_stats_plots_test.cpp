#include "astrometry/img_stats_plots.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

StarStatRecord Record(double fwhm, double snrPeak) {
  StarStatRecord r;
  r.tMag = 12.5;
  r.cMag = 12.1;
  r.adMag = 0.4;
  r.maxRes = 0.7;
  r.snrObject = 40.0;
  r.fwhm = fwhm;
  r.snrPeak = snrPeak;
  return r;
}

TEST(ImgStatsPlots, EachCommandPlotsItsFields) {
  const StarStatRecord records[] = {Record(3.0, 20.0)};
  struct Case {
    int command;
    const char* xName;
    const char* yName;
    double x, y;
    ImgStatsAxisEnd xMax, yMax;
    double xScale, yScale, reference;
    int below, direction;
  } cases[] = {
      {33055, "Mag", "SNR", 12.5, 40.0, {true, 2}, {true, 10}, 10, 1, 10, 0, 1},
      {33056, "Mag", "MaxRes", 12.5, 0.7, {true, 2}, {true, 2}, 10, 10, 1, 1, 1},
      {33057, "MaxRes", "SNR", 0.7, 40.0, {true, 2}, {true, 10}, 10, 1, 10, 0, 1},
      {33058, "FWHM", "Mag", 3.0, 12.5, {true, 2}, {true, 2}, 10, 10, 1, 0, 0},
      {33059, "MagErr", "SNR", 0.4, 40.0, {false, 1}, {true, 10}, 10, 1, 10, 0, 1},
      {33060, "Computed Mag", "True Mag", 12.1, 12.5, {false, 24}, {true, 24}, 1, 1, 10, 0, 1},
  };
  ASSERT_EQ(ImgStatsPlots().size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const ImgStatsPlot* p = FindImgStatsPlot(c.command);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->xName, c.xName);
    EXPECT_EQ(p->yName, c.yName);
    const auto points = ImgStatsPlotPoints(*p, records);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].first, c.x);
    EXPECT_EQ(points[0].second, c.y);
    EXPECT_EQ(p->xMax.Of(5.0), c.xMax.Of(5.0));
    EXPECT_EQ(p->yMax.Of(5.0), c.yMax.Of(5.0));
    EXPECT_EQ(p->xScale, c.xScale);
    EXPECT_EQ(p->yScale, c.yScale);
    EXPECT_EQ(p->thresholdReference, c.reference);
    EXPECT_EQ(p->thresholdBelow, c.below);
    EXPECT_EQ(p->direction, c.direction);
  }
  EXPECT_EQ(FindImgStatsPlot(kImgStatsMedianResidualCommand), nullptr);
}

TEST(ImgStatsPlots, MagVsFwhmLeavesOutUnmeasurableWidths) {
  const StarStatRecord records[] = {Record(3.0, 20.0), Record(8.5, 20.0), Record(3.0, 1.2),
                                    Record(0.2, 20.0), Record(8.0, 1.5),  Record(0.25, 9.0)};
  const auto points = ImgStatsPlotPoints(*FindImgStatsPlot(33058), records);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0].first, 3.0);
  EXPECT_EQ(points[1].first, 8.0);
  EXPECT_EQ(points[2].first, 0.25);
  // The other plots take every record.
  EXPECT_EQ(ImgStatsPlotPoints(*FindImgStatsPlot(33055), records).size(), std::size(records));
}

}  // namespace
