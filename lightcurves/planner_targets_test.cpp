// The planner's targets of a right click on the lightcurve: the neighbours of the click, the
// wrap-around of phased plots and the gap across phase 0.

#include "lightcurves/planner_targets.h"

#include <gtest/gtest.h>

namespace {

std::vector<double> Targets(const PlannerTargetRequest& r) {
  auto result = PlannerTargetValues(r);
  EXPECT_TRUE(std::holds_alternative<std::vector<double>>(result));
  return std::holds_alternative<std::vector<double>>(result) ? std::get<0>(result)
                                                             : std::vector<double>{};
}

TEST(PlannerTargetsTest, NeighboursOfTheClickAndTheirGap) {
  const std::vector<double> phases = {0.2, 0.3, 0.6, 0.8};
  const struct {
    double clicked;
    double first, step;
  } cases[] = {
      // Between 0.3 and 0.6: nine steps of 0.3 / 9 from 0.3 (0.6 itself is not a target).
      {0.45, 0.3, 0.3 / 9},
      // Left of every point: the left neighbour wraps to 0.8; 0.2 .. 0.8 is wider than half, so
      // the targets run back from 0.2 across phase 0.
      {0.1, 0.2, -(1 - 0.8 + 0.2) / 9},
      // Right of every point: the right neighbour wraps to 0.2, the same gap.
      {0.9, 0.2, -(1 - 0.8 + 0.2) / 9},
  };
  for (const auto& c : cases) {
    const std::vector<double> t = Targets({phases, c.clicked, true, 0, 1});
    ASSERT_EQ(t.size(), 9u);
    for (int i = 0; i < 9; ++i) {
      double expected = c.first + i * c.step;
      if (expected < 0) expected += 1;
      EXPECT_NEAR(t[i], expected, 1e-12) << c.clicked << " " << i;
    }
  }
}

TEST(PlannerTargetsTest, RawPlotUsesTheAxisEndWhereANeighbourIsMissing) {
  const std::vector<double> times = {2458786.8};
  const std::vector<double> t = Targets({times, 2458786.5, false, 2458786.0, 2458788.0});
  ASSERT_EQ(t.size(), 9u);
  EXPECT_DOUBLE_EQ(t[0], 2458786.0);
  EXPECT_NEAR(t[8], 2458786.0 + 8 * 0.8 / 9, 1e-9);
  const auto times2 = PlannerTargetTimes(std::vector<double>{0.75, 0.25}, true, 0.5, 0.2, 100.0);
  EXPECT_NEAR(times2[0], 100.05, 1e-12);
  EXPECT_NEAR(times2[1], 100.15, 1e-12);
}

TEST(PlannerTargetsTest, RefusalsWithoutPointsOrInterval) {
  EXPECT_EQ(std::get<1>(PlannerTargetValues({{}, 0.5, true, 0, 1})),
            "Must have at least one data point.");
  const std::vector<double> one = {0.4};
  // One point in a phased plot is both neighbours: no interval.
  EXPECT_EQ(std::get<1>(PlannerTargetValues({one, 0.5, true, 0, 1})), "Interval must not be zero");
}

TEST(PlannerTargetsTest, NearestMarkerInPhase) {
  const struct {
    std::vector<double> phases;
    double phase;
    std::optional<std::size_t> nearest;
  } cases[] = {{{0.1, 0.5, 0.9}, 0.45, 1}, {{0.1, 0.5, 0.9}, 0.99, 2},
               {{0.25, 0.75}, 0.5, 0},  // equal distances: the first
               {{0.75, 0.25}, 0.5, 0},     {{0.6}, -3.0, 0},
               {{}, 0.5, std::nullopt}};
  for (const auto& c : cases)
    EXPECT_EQ(NearestMarkerPhase(c.phases, c.phase), c.nearest) << c.phase;
}

}  // namespace
