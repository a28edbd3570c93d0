#include "tracker/stack_shifts_from_positions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "compute/compute_stack_shifts.h"

namespace {

std::vector<FrameSlot> FollowedSlots() {
  // Followed x 10.0, 12.25, 9.5, 15.0; y 20.0, 19.0, 22.75, 20.0.
  const double xs[] = {10.0, 12.25, 9.5, 15.0}, ys[] = {20.0, 19.0, 22.75, 20.0};
  std::vector<FrameSlot> slots(4);
  for (int k = 0; k < 4; ++k) {
    slots[k].followX = xs[k];
    slots[k].followY = ys[k];
  }
  return slots;
}

TEST(StackShiftsFromPositionsTest, OffsetsAndWeightsFollowTheObject) {
  const std::vector<FrameSlot> slots = FollowedSlots();
  MotionArrays m(4);
  const double travel =
      ComputeStackShiftsFromPositions(10.0, 20.0, m, {}, kReferenceMean, slots, 4);
  EXPECT_EQ(m.x0, (std::vector<std::int32_t>{0, 2, -1, 5}));
  EXPECT_EQ(m.x1, (std::vector<std::int32_t>{1, 3, 0, 6}));
  EXPECT_EQ(m.wx1, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.0f}));
  // A whole pixel up is sampled whole from that row.
  EXPECT_EQ(m.y0, (std::vector<std::int32_t>{0, -1, 2, 0}));
  EXPECT_EQ(m.y1, (std::vector<std::int32_t>{1, 0, 3, 1}));
  EXPECT_EQ(m.wy0, (std::vector<float>{1.0f, 1.0f, 0.25f, 1.0f}));
  EXPECT_DOUBLE_EQ(travel, 5.0);
  EXPECT_DOUBLE_EQ(m.length, 5.0);
}

TEST(StackShiftsFromPositionsTest, MaskedFramesAreExcludedExceptInTheAllFramesMode) {
  const std::vector<FrameSlot> slots = FollowedSlots();
  const std::vector<std::int32_t> mask = {1, 1, 1, 0};
  MotionArrays m(4);
  EXPECT_DOUBLE_EQ(ComputeStackShiftsFromPositions(10.0, 20.0, m, mask, kReferenceMean, slots, 4),
                   std::sqrt(5.0));  // frames 0 and 2: (0, 0) and (-1, 2)
  EXPECT_EQ(m.x0[3], MotionArrays::kExcludedPosition);
  EXPECT_EQ(m.wx0[3], 0.0f);
  ComputeStackShiftsFromPositions(10.0, 20.0, m, mask, kReferenceMeanAllFrames, slots, 4);
  EXPECT_EQ(m.x0[3], 5);
  const std::vector<std::int32_t> none = {0, 0, 0, 0};
  EXPECT_DOUBLE_EQ(ComputeStackShiftsFromPositions(10.0, 20.0, m, none, kReferenceMean, slots, 4),
                   0.0);
  EXPECT_EQ(m.x0[0], MotionArrays::kExcludedPosition);
}

}  // namespace
