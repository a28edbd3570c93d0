/*
 * Checks tie-breaking and clipping at the frame's edges on synthetic 10 x 8 frames, with single
 * pixels set by hand or a ramp whose values reveal their position.
 */
#include "improc/neighbourhood_queries.h"

#include <gtest/gtest.h>

#include "improc/test_frames.h"

using varnu::test::TestFrame;

namespace {

TestFrame Zeros() {
  return TestFrame(10, 8, [](int, int) { return 0; });
}

void ExpectPeak(const PixelPeak& peak, int x, int y, int value) {
  EXPECT_EQ(peak.x, x);
  EXPECT_EQ(peak.y, y);
  EXPECT_EQ(peak.value, value);
}

TEST(NeighbourhoodQueriesTest, PeakTakesTheFirstMaximumOfTheWalk) {
  TestFrame frame = Zeros();
  // No zero is strictly brighter than the initial 0, so the centre comes back.
  ExpectPeak(FindPeak5x5(frame.view(), 5, 4), 5, 4, 0);
  frame.at(6, 5) = 80;
  frame.at(4, 6) = 80;  // smaller column: walked first
  frame.at(7, 4) = 79;
  ExpectPeak(FindPeak5x5(frame.view(), 5, 4), 4, 6, 80);
  frame.at(4, 3) = 80;  // same column, smaller row
  ExpectPeak(FindPeak5x5(frame.view(), 5, 4), 4, 3, 80);
  // At a corner only the in-frame 3 x 3 part counts: (2, 2) is inside, (3, 0) is not.
  frame.at(2, 2) = 5;
  frame.at(3, 0) = 9;
  ExpectPeak(FindPeak5x5(frame.view(), 0, 0), 2, 2, 5);
}

TEST(NeighbourhoodQueriesTest, SecondBrightestFavoursLaterPixelsOnTies) {
  TestFrame frame = Zeros();
  frame.at(4, 4) = 50;
  frame.at(6, 4) = 50;
  frame.at(5, 5) = 20;
  // The walk meets (4, 4), (5, 5), then (6, 4), which ties with the first and moves it to second
  // place, displacing the 20.
  ExpectPeak(FindTwoBrightest5x5(frame.view(), 5, 4), 4, 4, 50);
  const TestFrame flat(10, 8, [](int, int) { return 7; });
  // Walk of the corner block ends (2, 1), (2, 2): the next-to-last is reported.
  ExpectPeak(FindTwoBrightest5x5(flat.view(), 0, 0), 2, 1, 7);
  // Zeros tie as well: the block ends with (5, 4), (5, 5), and the next-to-last is returned.
  ExpectPeak(FindTwoBrightest5x5(Zeros().view(), 3, 3), 5, 4, 0);
}

TEST(NeighbourhoodQueriesTest, CountsAndPercentilesOfTheInFramePart) {
  const TestFrame ramp(10, 8, [](int x, int y) { return x + 10 * y; });
  EXPECT_EQ(CountPixelsAbove3x3(ramp.view(), 5, 5, 55), 5);  // 55, 56, 64, 65, 66
  EXPECT_EQ(CountPixelsAbove3x3(ramp.view(), 0, 0, 0), 4);
  // Corner block: 0 1 2 / 10 11 12 / 20 21 22, m = 9.
  const PercentilePair corner = Percentiles5x5(ramp.view(), 0, 0, 0.25, 0.75);
  EXPECT_EQ(corner.a, 2);   // index 2
  EXPECT_EQ(corner.b, 20);  // index 6
  // The 25 pixels run from 23 at (3, 2) to 67 at (7, 6); 0.99 x 25 = 24.75 selects index 24, the
  // largest.
  const PercentilePair full = Percentiles5x5(ramp.view(), 5, 4, 0.0, 0.99);
  EXPECT_EQ(full.a, 23);
  EXPECT_EQ(full.b, 67);
  // The block misses the frame entirely, so the result is the pair of zeros.
  const PercentilePair outside = Percentiles5x5(ramp.view(), -10, -10, 0.5, 0.5);
  EXPECT_EQ(outside.a + outside.b, 0);
}

}  // namespace
