/*
 * Drives the axis range functions the way a window would: lay out, press, move, release, leave,
 * checking the state after each step. Most tests start from one horizontal control over 0 to 100
 * whose track is 195 pixels long, so expected values can be worked out by hand.
 */
#include "charts/axis_range.h"

#include <gtest/gtest.h>

namespace {

// A horizontal control 211 wide: lines every 5 pixels from 6 to 201, thumbs 10 x 12.
AxisRangeState Horizontal(double low, double high) {
  AxisRangeState s;
  s.minValue = 0.0;
  s.maxValue = 100.0;
  s.lowValue = low;
  s.highValue = high;
  s.thumbWidth = 10;
  s.thumbHeight = 12;
  // The layout comes last because the thumb corners depend on the values and thumb size set above,
  // and the tests aim their presses at those corners.
  LayOutAxisRange(s, 211, 30);
  return s;
}

TEST(AxisRangeTest, RulerAndThumbPositions) {
  AxisRangeState s = Horizontal(25.0, 75.0);
  EXPECT_EQ(s.trackX0, 6);
  EXPECT_EQ(s.trackX1, 201);
  EXPECT_EQ(s.lowThumbX, static_cast<int>(195 * 0.25) - 5 + 6);
  EXPECT_EQ(s.highThumbX, static_cast<int>(195 * 0.75) - 5 + 6);
  EXPECT_EQ(s.lowThumbY, 15 - 6 + 6);

  AxisRangeState v;
  v.isHorizontal = false;
  v.minValue = -10.0;
  v.maxValue = 0.0;
  v.lowValue = -10.0;
  v.highValue = 0.0;
  v.thumbWidth = 12;
  v.thumbHeight = 10;
  const auto lines = LayOutAxisRange(v, 30, 106);
  // 106 less two margins of 6 is 94 pixels, which holds 18 whole steps and so 19 lines, the last
  // at 6 + 18 * 5 = 96.
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(lines.front().y0, 6);
  EXPECT_EQ(lines.back().y0, 96);
  EXPECT_EQ(v.lowThumbY, 6 - 5);  // the minimum at the top
  EXPECT_EQ(v.highThumbY, 96 - 5);
  EXPECT_EQ(v.lowThumbX, 15 - 6 + 6);

  AxisRangeState narrow;
  // The margins take up more than the 11 pixels, so at most the line at the margin may be left.
  EXPECT_LE(LayOutAxisRange(narrow, 11, 30).size(), 1u);
}

TEST(AxisRangeTest, PressOnOverlappingThumbsTakesTheOneWithRoom) {
  struct Case {
    double low, high;
    bool lowGrabbed, highGrabbed;
  } const cases[] = {
      {50.0, 50.0, false, true},  // a tie grabs the high thumb
      {90.0, 90.0, true, false},  // the low one has room to the left
      {10.0, 10.0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.low);
    AxisRangeState s = Horizontal(c.low, c.high);
    // Equal values give both thumbs the same corner, so this point hits both and the choice rests
    // on the room each has.
    PressAxisRange(s, s.lowThumbX + 2, s.lowThumbY + 2);
    EXPECT_EQ(s.lowGrabbed, c.lowGrabbed);
    EXPECT_EQ(s.highGrabbed, c.highGrabbed);
  }
  AxisRangeState s = Horizontal(20.0, 80.0);
  PressAxisRange(s, s.lowThumbX + s.thumbWidth, s.lowThumbY + s.thumbHeight);  // edges count
  EXPECT_TRUE(s.lowGrabbed);
  // One pixel past the edge hits nothing, and the press also has to drop the grab left by the one
  // before.
  PressAxisRange(s, s.lowThumbX + s.thumbWidth + 1, s.lowThumbY);
  EXPECT_FALSE(s.lowGrabbed || s.highGrabbed);
}

TEST(AxisRangeTest, DraggedThumbsAreClamped) {
  struct Case {
    bool low;
    int x;
    double lowValue, highValue;
  } const cases[] = {
      {true, 6 + 39, 20.0, 80.0},  // 39 of 195 pixels is 20
      {true, 0, 0.0, 80.0},        // before the track's start
      {true, 190, 80.0, 80.0},     // past the high thumb
      {false, 400, 20.0, 100.0},  {false, 10, 20.0, 20.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    AxisRangeState s = Horizontal(20.0, 80.0);
    const int x = c.low ? s.lowThumbX + 1 : s.highThumbX + 1;
    PressAxisRange(s, x, s.lowThumbY + 1);
    // y = 0 is above the thumbs, so this also shows that a horizontal drag follows x alone and
    // that the grab keeps the highlight on.
    EXPECT_TRUE(MoveAxisRange(s, c.x, 0));
    EXPECT_DOUBLE_EQ(s.lowValue, c.lowValue);
    EXPECT_DOUBLE_EQ(s.highValue, c.highValue);
    EXPECT_TRUE(c.low ? s.lowHighlighted : s.highHighlighted);
  }
}

TEST(AxisRangeTest, OnlyMovesWhileGrabbedReportAChange) {
  AxisRangeState s = Horizontal(20.0, 80.0);
  // Hovering lights the thumb but reports false, as no thumb is grabbed.
  EXPECT_FALSE(MoveAxisRange(s, s.lowThumbX + 1, s.lowThumbY + 1));
  EXPECT_TRUE(s.lowHighlighted);
  PressAxisRange(s, s.lowThumbX + 1, s.lowThumbY + 1);
  EXPECT_TRUE(MoveAxisRange(s, s.lowThumbX + 1, s.lowThumbY + 1));  // also without a change
  ReleaseAxisRange(s);
  EXPECT_FALSE(s.lowHighlighted || s.lowGrabbed);
  // After the release the same kind of move must leave the values as they are.
  EXPECT_FALSE(MoveAxisRange(s, 150, 0));
  EXPECT_DOUBLE_EQ(s.highValue, 80.0);
  s.leaveTrackingArmed = false;
  // Set by hand, since the release has cleared both highlights and leaving needs one to remove.
  s.highHighlighted = true;
  LeaveAxisRange(s);
  EXPECT_FALSE(s.highHighlighted);
  EXPECT_TRUE(s.leaveTrackingArmed);
}

}  // namespace
