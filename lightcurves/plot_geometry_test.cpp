/*
 * Checks the plot geometry with small hand-computed cases, without drawing anything. Hit tests and
 * labels run through tables, while phases, view ranges and ticks are checked call by call. The
 * tick and timestamp tests carry their settings or output vector from one step to the next, so the
 * order of their statements matters.
 */
#include "lightcurves/plot_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(PlotGeometryTest, GripsAndEdgesWithinFivePixels) {
  const ElementRect r{100, 50, 200, 150};
  const struct {
    int x, y, grip, edge;
  } cases[] = {
      {100, 50, 0, 0},    {150, 50, 1, 1},  {200, 50, 2, 1},    {205, 50, 2, 2},
      {200, 100, 3, 3},   {200, 150, 4, 3}, {206, 150, -1, -1}, {150, 150, 5, 5},
      {100, 150, 6, 5},   {100, 100, 7, 7}, {120, 100, -1, -1}, {205, 120, -1, 3},
      {206, 120, -1, -1}, {95, 45, 0, 0},   {94, 100, -1, -1},  {130, 53, -1, 1},
  };
  // The two functions differ on purpose in some rows: (205, 120) is on the right edge but too far
  // from its middle at y = 100 to be a grip, and (130, 53) likewise misses the top middle at x =
  // 150.
  for (const auto& c : cases) {
    EXPECT_EQ(HitTestGrip(c.x, c.y, r), c.grip) << c.x << "," << c.y;
    EXPECT_EQ(HitTestEdge(c.x, c.y, r), c.edge) << c.x << "," << c.y;
  }
}

TEST(PlotGeometryTest, GripDeltasMoveTheirSides) {
  const ElementRect r{10, 20, 110, 80};
  EXPECT_EQ(ApplyGripDelta(r, 8, 30, -10), (ElementRect{40, 10, 140, 70}));
  EXPECT_EQ(ApplyGripDelta(r, 4, 5, 6), (ElementRect{10, 20, 115, 86}));
  EXPECT_EQ(ApplyGripDelta(r, 0, 5, 6), (ElementRect{15, 26, 110, 80}));
  EXPECT_EQ(ApplyGripDelta(r, 7, 5, 6), (ElementRect{15, 20, 110, 80}));
  EXPECT_EQ(ApplyGripDelta(r, -1, 5, 6), r);
}

TEST(PlotGeometryTest, PhaseOfTime) {
  const PhaseFold phased{kPlotPhased, 0.5, 2458786.0, 0.0};
  // 0.6 days are 1.2 periods of 0.5, so the phase is 0.2.
  EXPECT_NEAR(PlotPhase(phased, 2458786.6), 0.2, 1e-9);
  bool second = false;
  const PhaseFold split{kPlotSplit, 0.5, 2458786.0, 0.0};
  // 0.35 days give phase 0.7, folded to 0.2 in the second half.
  EXPECT_NEAR(PlotPhase(split, 2458786.35, &second), 0.2, 1e-9);
  EXPECT_TRUE(second);
  // The flag is still true from the call before, so this also shows that it is cleared.
  EXPECT_NEAR(PlotPhase(split, 2458786.1, &second), 0.2, 1e-9);
  EXPECT_FALSE(second);
  const double early = PlotPhase(phased, 2458786.0 - 10 * 0.5 + 0.1);
  EXPECT_GE(early, 0.0);
  EXPECT_LT(early, 1.0);
  EXPECT_NEAR(early, 0.2, 1e-9);
  EXPECT_EQ(PlotPhase({kPlotRaw, 0.5, 0, 0}, 7.25), 7.25);
  // A mode outside the enum gives 0.
  EXPECT_EQ(PlotPhase({5, 0.5, 0, 0}, 7.25), 0.0);
}

LightcurvePointList Points(std::vector<std::pair<double, double>> tm) {
  LightcurvePointList points;
  for (auto [t, m] : tm) {
    LightcurvePoint p;
    p.time = t;
    p.magnitude = m;
    points.push_back(p);
  }
  return points;
}

TEST(PlotGeometryTest, ViewRangesWidenSmallSpansAndWholeDays) {
  LightcurveViewRanges v =
      ComputeViewRanges(Points({{2458786.6, 14.00}, {2458787.5, 14.05}}), true);
  EXPECT_EQ(v.xMin, 2458786.6);
  EXPECT_EQ(v.xMax, 2458787.5);
  // The replacement span is a rounded constant, giving 0.11999999, so the tolerance is wider than
  // in the other checks.
  EXPECT_NEAR(v.yHigh - v.yLow, 0.12, 1e-6);
  EXPECT_NEAR((v.yHigh + v.yLow) / 2, 14.025, 1e-12);
  // 1.6 days reach the one-day limit and widen to whole days; the 0.9 days above did not.
  v = ComputeViewRanges(Points({{2458786.6, 14.0}, {2458788.2, 14.5}}), true);
  EXPECT_EQ(v.xMin, 2458786.0);
  EXPECT_EQ(v.xMax, 2458789.0);
  EXPECT_NEAR(v.yLow, 14.25 - 0.275, 1e-12);
  EXPECT_NEAR(v.yHigh, 14.25 + 0.275, 1e-12);
  v = ComputeViewRanges(Points({{2458786.6, 14.0}, {2458788.2, 14.5}}), false);
  EXPECT_EQ(v.xMin, 2458786.6);
  v = ComputeViewRanges({}, true);
  EXPECT_EQ(v.xMin, 0);
  EXPECT_EQ(v.yHigh, 0);
}

TEST(PlotGeometryTest, MagnitudeTicks) {
  LightcurveGraphSettings g;
  MagnitudeTickInput in{10, 310, 14, 10, 14.0, 15.0, false, false, &g};
  MagnitudeTicks t = ComputeMagnitudeTicks(in);
  // 300 pixels less 14 and 10 leave 276, which holds nine gaps of 28 and so ten ticks.
  EXPECT_EQ(t.count, 10);
  EXPECT_NEAR(t.step, 1.0 / 9, 1e-12);
  EXPECT_EQ(t.pixelBottom, 310 - 7 - 10);
  EXPECT_EQ(t.pixelTop, 10);
  in.centre = true;
  t = ComputeMagnitudeTicks(in);
  EXPECT_EQ(t.count, 9);
  EXPECT_NEAR(t.spacing, 10.0 / 9 * 28, 1e-9);
  EXPECT_EQ(t.Values().size(), 9u);
  in.centre = false;

  // Fixed range: 0.8 around the centre rounded to 0.05; a span of 4 shows 1.0.
  g.magFixedRangeOn = 1;
  // The input points at g, so changes to the settings take effect without assigning them again.
  // The centre 14.13 rounds to 14.15, and the even count of 10 grows to 11.
  in.yMin = 14.03;
  in.yMax = 14.23;
  t = ComputeMagnitudeTicks(in);
  EXPECT_NEAR(t.shownMin, 14.15 - 0.4, 1e-9);
  EXPECT_NEAR(t.shownMax, 14.15 + 0.4, 1e-9);
  EXPECT_EQ(t.count, 11);
  in.yMin = 12.0;
  in.yMax = 16.0;
  t = ComputeMagnitudeTicks(in);
  // A quarter of the span, 1.0, exceeds the fixed range and replaces it.
  EXPECT_NEAR(t.shownMax - t.shownMin, 1.0, 1e-9);
  // With an interval of 0.001 over 20 magnitudes the automatic ticks stay.
  g.magFixedIntervalOn = 1;
  g.magFixedInterval = 0.001;
  in.yMin = 0.0;
  in.yMax = 20.0;
  // A quarter of 20 is 5, and 5 / 0.001 = 5000 intervals is over the limit of 3000.
  t = ComputeMagnitudeTicks(in);
  EXPECT_EQ(t.count, 10);
  EXPECT_NEAR(t.step, 20.0 / 9, 1e-12);
  g.magFixedInterval = 0.05;
  in.yMin = 14.03;
  in.yMax = 14.23;
  t = ComputeMagnitudeTicks(in);
  // 0.8 / 0.05 = 16; a fixed interval is not raised to an odd count.
  EXPECT_EQ(t.count, 16);
  EXPECT_EQ(t.step, 0.05);
}

TEST(PlotGeometryTest, MagnitudeLabels) {
  const struct {
    double value;
    bool centred;
    const char* text;
  } cases[] = {{-0.004, false, " 0.00"}, {14.25, false, " 14.25"}, {14.25, true, " 0.10"},
               {14.05, true, "-0.10"},   {14.154, true, " 0.00"},  {-0.2, false, "-0.20"}};
  // The space flag reserves a sign column, hence the leading blank in the positive texts. 14.154
  // is only 0.004 from the middle and shows as zero.
  for (const auto& c : cases)
    EXPECT_EQ(MagnitudeLabelText("% 4.2f", c.value, c.centred, 14.15), c.text) << c.value;
}

TEST(PlotGeometryTest, PhaseTimestampsRefuseAStepOrPeriodOfZero) {
  std::vector<double> out;
  const std::vector<double> targets = {2458786.6};
  for (double step : {0.0, -1.0}) {
    const auto error = ExpandPhaseTimestamps(targets, 2458786.0, 2458787.0, step, 0.25, out);
    ASSERT_TRUE(error);
    // The checks further down count the elements of this same vector, so the refused calls must
    // add nothing.
    EXPECT_TRUE(out.empty());
  }
  EXPECT_EQ(*ExpandPhaseTimestamps(targets, 2458786.0, 2458787.0, 10, 0.0, out),
            "Invalid period; cannot add phase timestamps.");
  EXPECT_FALSE(ExpandPhaseTimestamps(targets, 2458786.0, 2458786.0 + 1.0 / 24, 60, 0.25, out));
  // Two steps, each taking the repetition of the target nearest to it.
  ASSERT_EQ(out.size(), 2u);
  // From the first step the target is 0.6 / 0.25 = 2.4 periods away, rounded to 2, giving 0.6 -
  // 0.5 = 0.1; the second, an hour later, is 2.23 away and gives the same time.
  EXPECT_NEAR(out[0], 2458786.1, 1e-9);
  EXPECT_NEAR(out[1], 2458786.1, 1e-9);
}

}  // namespace
