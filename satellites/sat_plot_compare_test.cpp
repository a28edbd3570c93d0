#include "satellites/sat_plot_compare.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kStart = 1.7e9;

// A satellite moving 0.01 degree of right ascension and 1 km every 10 s; lag shifts the
// positions of the same times back by that many points.
PlotSatTrack Track(int count, int lag, double rateBase) {
  PlotSatTrack t;
  for (int k = 0; k < count; ++k) {
    PlotSatPoint p;
    p.time = kStart + 10.0 * k;
    p.ra = 10.0 + 0.01 * (k - lag);
    p.dec = 5.0;
    p.x = 7000.0 + (k - lag);
    p.rate = rateBase + k;
    p.pa = 90.0;
    t.points.push_back(p);
  }
  return t;
}

TEST(SatPlotCompareTest, RowsPairPointsAndTheSummaryFindsTheLag) {
  const TleComparison c = CompareTwoTracks(Track(1600, 0, 0.0), Track(1600, 12, 1000.0));
  ASSERT_EQ(c.rows.size(), 1600u);
  // 0.12 degree of right ascension at declination 5.
  const double apart = 0.12 * 3600.0 * std::cos(5.0 * M_PI / 180.0);
  const TleCompareRow& row = c.rows[100];
  EXPECT_EQ(row.time1, kStart + 1000.0);
  EXPECT_EQ(row.time2, kStart + 1000.0);
  EXPECT_EQ(row.timeDifference, 0.0);
  EXPECT_EQ(row.elapsed, 1000.0);
  EXPECT_NEAR(row.separation, apart, 0.05);
  EXPECT_DOUBLE_EQ(row.distance, 12.0);
  EXPECT_EQ(c.rows[0].elapsed, 0.0);

  // The point an hour in is A's 360th; B stands there 120 s later.
  EXPECT_TRUE(c.summary.found);
  EXPECT_EQ(c.summary.timeDifference, 120.0);
  EXPECT_NEAR(c.summary.separation, 0.0, 1e-6);
  EXPECT_NEAR(c.summary.sameTimeSeparation, apart, 0.05);
  EXPECT_EQ(c.summary.rate1, 360.0);
  EXPECT_EQ(c.summary.rate2, 1372.0);
}

TEST(SatPlotCompareTest, ShortTracksGiveRowsButNoApproach) {
  // 2000 s of track: no point lies within 600 s of an hour after the first.
  const TleComparison shortA = CompareTwoTracks(Track(201, 0, 0.0), Track(1600, 12, 0.0));
  EXPECT_EQ(shortA.rows.size(), 201u);
  EXPECT_FALSE(shortA.summary.found);
  EXPECT_EQ(shortA.summary.timeDifference, 0.0);
  EXPECT_EQ(shortA.summary.sameTimeSeparation, 0.0);

  // The walk ends when B runs out; fewer than 1441 rows leave no same-time separation.
  const TleComparison shortB = CompareTwoTracks(Track(1600, 0, 0.0), Track(400, 12, 0.0));
  EXPECT_EQ(shortB.rows.size(), 400u);
  EXPECT_TRUE(shortB.summary.found);
  EXPECT_EQ(shortB.summary.sameTimeSeparation, -1.0);
}

TEST(SatPlotCompareTest, CursorStopsAtTheFirstPointThatIsNoCloser) {
  PlotSatTrack a, b;
  for (double t : {0.0, 100.0}) a.points.push_back({.time = kStart + t});
  for (double t : {-50.0, 10.0, 20.0, 90.0}) b.points.push_back({.time = kStart + t});
  const TleComparison c = CompareTwoTracks(a, b);
  ASSERT_EQ(c.rows.size(), 2u);
  // 10 s is nearest to 0; the cursor then rests on 20 s, so 100 s walks on to 90 s.
  EXPECT_EQ(c.rows[0].time2, kStart + 10.0);
  EXPECT_EQ(c.rows[1].time2, kStart + 90.0);
}

}  // namespace
