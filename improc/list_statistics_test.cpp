/*
 * Checks the fences, outlier rejection, medians and quantiles against hand-worked tables,
 * including the short lists that are answered without computing an index.
 */
#include "improc/list_statistics.h"

#include <gtest/gtest.h>

namespace {

TEST(ListStatisticsTest, RejectOutliersByDistinctValueCount) {
  struct Case {
    ValueList in, out;
  };
  // In the last row the sorted list is -4 2 3 4 10.5 with fences -4 and 10, so 10.5 goes while -4,
  // equal to its fence, stays.
  const Case cases[] = {
      {{9, 1, 500, 3}, {9, 1, 500, 3}},          // fewer than 5: untouched
      {{5, 1, 9, 1, 5, 9}, {1, 1, 5, 5, 9, 9}},  // 3 distinct: sorted, whole
      {{4, 1, 2, 3, 1, 4}, {2, 3}},              // 4 distinct: ends removed
      {{10, 11, 12, 13, 14, 15, 16, 1000}, {10, 11, 12, 13, 14, 15, 16}},
      {{-500, 10, 11, 12, 13, 14, 15, 16}, {10, 11, 12, 13, 14, 15, 16}},
      // Q1 = 2 and Q3 = 4 (indices 1 and 3 of 5): fences -4 and 10 stay.
      {{10, 2, 3, 4, -4}, {-4, 2, 3, 4, 10}},
      {{10.5, 2, 3, 4, -4}, {-4, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    ValueList values = c.in;
    RejectOutliersIQR(values);
    EXPECT_EQ(values, c.out);
  }
}

TEST(ListStatisticsTest, FencesMediansAndQuantiles) {
  struct Case {
    ValueList values;
    OutlierFences fences;
    double median;
  };
  // 4 1 3 2 sorts to 1 2 3 4: indices 1 and 3 give Q1 = 2 and Q3 = 4, and index 2 gives the median
  // 3.
  const Case cases[] = {
      {{}, {0, 0}, 0},
      {{7}, {7, 7}, 7},
      {{9, 3}, {3, 9}, 6},
      {{3, 1, 2}, {1 - 3 * 2, 3 + 3 * 2}, 2},  // Q1 index 0, Q3 index 2 of (1 2 3)
      {{4, 1, 3, 2}, {2 - 3 * 2, 4 + 3 * 2}, 3},
  };
  for (const Case& c : cases) {
    // Each function gets its own unsorted copy, because the first would otherwise hand sorted data
    // to the second.
    ValueList forFences = c.values, forMedian = c.values;
    const OutlierFences fences = ComputeOutlierFences(forFences);
    EXPECT_EQ(fences.low, c.fences.low);
    EXPECT_EQ(fences.high, c.fences.high);
    EXPECT_EQ(MedianOfList(forMedian), c.median);
  }
  ValueList two = {9, 3};
  MedianOfList(two);
  EXPECT_EQ(two, (ValueList{9, 3}));

  EXPECT_EQ(QuantileOfList({}, 0.5), 0);
  EXPECT_EQ(QuantileOfList(ValueList{4}, 0.9), 4);
  for (double f : {0.0, 0.3, 0.99}) EXPECT_EQ(QuantileOfList(ValueList{2, 8}, f), 5);
  const ValueList ten = {9, 0, 8, 1, 7, 2, 6, 3, 5, 4};
  EXPECT_EQ(QuantileOfList(ten, 0.0), 0);
  EXPECT_EQ(QuantileOfList(ten, 0.25), 2);
  EXPECT_EQ(QuantileOfList(ten, 0.99), 9);
  EXPECT_EQ(ten.front(), 9);
}

}  // namespace
