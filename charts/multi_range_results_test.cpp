#include "charts/multi_range_results.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MultiRangeResultsTest, TheLadderGivesTheStepOfTheFirstBoundAbove) {
  const struct Case {
    double span, horizontal, secondary;
  } cases[] = {{0, 0.25, 1},
               {1.99, 0.25, 1},
               {2, 0.5, 1},
               {14.9, 1, 1},
               {15, 2, 2},
               {599, 50, 50},
               {1499999, 100000, 100000},
               {1500000, 200000, 100000},
               {59999999, 5000000, 100000},
               {60000000, 10000000, 100000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.span);
    EXPECT_EQ(MultiRangeHorizontalStep(c.span), c.horizontal);
    EXPECT_EQ(MultiRangeSecondaryStep(c.span), c.secondary);
  }
}

// The horizontal range starts at 0 and ends one whole step above the largest range; RMSE and
// eccentricity follow the data.
TEST(MultiRangeResultsTest, RangesFollowEveryResult) {
  MultiRangeData d;
  AddMultiRangeResult(d, 1.5, 0.2, 0.001, 15.5, "1 a", "2 a");
  EXPECT_TRUE(d.haveRange);
  EXPECT_EQ(d.xMin, 0.0);
  EXPECT_EQ(d.xMax, 1.75);
  EXPECT_EQ(d.rmseLow, 0.2);
  EXPECT_EQ(d.rmseHigh, 0.2);
  EXPECT_EQ(d.fixedXStep, 0.25);

  AddMultiRangeResult(d, 9.0, 2.5, 0.3, 2.0, "1 b", "2 b");
  EXPECT_EQ(d.fixedXStep, 1.0);  // span 7.5
  EXPECT_EQ(d.xMin, 0.0);
  EXPECT_EQ(d.xMax, 10.0);
  EXPECT_EQ(d.rmseLow, 0.2);
  EXPECT_EQ(d.rmseHigh, 2.5);
  EXPECT_EQ(d.eMin, 0.001);
  EXPECT_EQ(d.eMax, 0.3);
  EXPECT_EQ(d.eccentricityMode, ScaleMode::kNice);

  AddMultiRangeResult(d, 3.0, 0.1, 0.05, 8.0, std::string(300, '1'), "2 c");
  ASSERT_EQ(d.results.size(), 3u);
  EXPECT_EQ(d.results[2].line1.size(), 255u);
  EXPECT_EQ(d.rmseLow, 0.1);
  EXPECT_EQ(d.xMax, 10.0);
  EXPECT_EQ(d.results[1].range, 9.0);

  MultiRangeData wide;
  AddMultiRangeResult(wide, 0, 1, 0, 0, "", "");
  AddMultiRangeResult(wide, 2e8, 1, 2e6, 0, "", "");
  EXPECT_FALSE(wide.fixedXStepOn);
  EXPECT_EQ(wide.xMax, 2e8);
  EXPECT_EQ(wide.eccentricityMode, ScaleMode::kPlain);
}

}  // namespace
