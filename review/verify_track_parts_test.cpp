#include "review/verify_track_parts.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<FrameSlot> Slots(int frames, double interval, double exposure) {
  std::vector<FrameSlot> slots(static_cast<std::size_t>(frames));
  for (int k = 0; k < frames; ++k) slots[std::size_t(k)] = {nullptr, k * interval, exposure};
  return slots;
}

TEST(VerifyTrackPartsTest, TenFramesInThreeStacks) {
  const std::pair<int, int> parts[] = {{0, 3}, {4, 6}, {7, 9}};
  for (int i = 0; i < 3; ++i) {
    const ItemRange r = BlinkStackFrames(10, i, 3);
    EXPECT_EQ(r.first, parts[i].first);
    EXPECT_EQ(r.last, parts[i].second);
  }
}

TEST(VerifyTrackPartsTest, StackAndObservationLimits) {
  EXPECT_EQ(BlinkStackCount(3, 10), 3);
  EXPECT_EQ(BlinkStackCount(12, 10), 10);
  EXPECT_EQ(BlinkStackCount(0, 10), 1);
  EXPECT_EQ(StackCountLimit(25, false), 25);
  EXPECT_EQ(StackCountLimit(25, true), 3);
  EXPECT_EQ(ObservationCountLimit(25, true, false), 25);
  EXPECT_EQ(ObservationCountLimit(25, false, false), 3);
  EXPECT_EQ(ObservationCountLimit(2, false, false), 2);
  EXPECT_EQ(ObservationCountLimit(25, true, true), 3);
}

TEST(VerifyTrackPartsTest, PositionIsTheMiddleOfThePartAlongTheMotion) {
  // 10 frames 100 s apart, 20 s exposures; 10 s per pixel in x, -20 s per pixel in y.
  const std::vector<FrameSlot> slots = Slots(10, 100.0, 20.0);
  TrackRecord t;
  t.X = 50;
  t.Y = 60;
  t.RateX = t.RateXEnd = 10.0;
  t.RateY = t.RateYEnd = -20.0;
  struct Case {
    int first, last, x, y;
  };
  // Frame 4 starts 400 s in: +40, -20; the middle of 4..6 is 100 s later: +10, -5. The
  // middle of 0..3 is 150 s in, 7.5 pixels in y, a half rounded away from zero.
  for (const Case c : {Case{0, 3, 65, 52}, Case{4, 6, 100, 35}, Case{7, 9, 130, 20}}) {
    const FramePixel p = BlinkStackPosition(t, slots, c.first, c.last);
    EXPECT_EQ(p.x, c.x) << c.first;
    EXPECT_EQ(p.y, c.y) << c.first;
  }
  // The refined fit wins when the track has one.
  t.refined = 1;
  t.refinedX = 10;
  t.refinedY = 20;
  t.refinedRateX = t.refinedRateXEnd = 1e9;
  t.refinedRateY = t.refinedRateYEnd = 1e9;
  const FramePixel still = BlinkStackPosition(t, slots, 4, 6);
  EXPECT_EQ(still.x, 10);
  EXPECT_EQ(still.y, 20);
}

}  // namespace
