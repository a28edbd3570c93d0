#include "compute/compute_stack_shifts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kOut = MotionArrays::kExcludedPosition;

// Start times first + step * k, all with the same exposure.
std::vector<FrameSlot> Slots(int frames, double step, double exposure = 0.0, double first = 0.0) {
  std::vector<FrameSlot> slots(frames);
  for (int k = 0; k < frames; ++k) {
    slots[k].obsTime = first + step * k;
    slots[k].exposure = exposure;
  }
  return slots;
}

// The sampling position of frame k along x (or y): lower offset plus the upper weight.
double PositionX(const MotionArrays& m, int k) {
  return m.x0[k] + m.wx1[k];
}
double PositionY(const MotionArrays& m, int k) {
  return m.y0[k] + m.wy1[k];
}

void ExpectConsistent(const MotionArrays& m, int k) {
  EXPECT_EQ(m.x1[k], m.x0[k] + 1);
  EXPECT_EQ(m.y1[k], m.y0[k] + 1);
  EXPECT_FLOAT_EQ(m.wx0[k] + m.wx1[k], 1.0f);
  EXPECT_FLOAT_EQ(m.wy0[k] + m.wy1[k], 1.0f);
  EXPECT_GE(m.wx1[k], 0.0f);
  EXPECT_GE(m.wy1[k], 0.0f);
}

void ExpectExcluded(const MotionArrays& m, int k) {
  EXPECT_EQ(m.x0[k], kOut);
  EXPECT_EQ(m.x1[k], kOut);
  EXPECT_EQ(m.y0[k], kOut);
  EXPECT_EQ(m.y1[k], kOut);
  EXPECT_EQ(m.wx0[k] + m.wx1[k] + m.wy0[k] + m.wy1[k], 0.0f);
}

}  // namespace

// x moves +1 px per 10 s, y -1 px per 20 s, frames every 10 s; positions relative to the
// reference frame, with the reference per mode and mask.
TEST(ComputeStackShiftsTest, OffsetsFollowTheMotionFromTheReferenceTime) {
  struct Case {
    std::string name;
    std::int32_t mode;
    std::vector<std::int32_t> mask;
    std::vector<double> x;  // expected x position per frame; NAN: excluded
    double travel;
  };
  const double no = NAN;
  // The travel is measured between lower offsets: a whole negative offset is its own lower one.
  const std::vector<Case> cases = {
      {"first", 0, {}, {0, 1, 2, 3, 4}, std::sqrt(20.0)},
      {"mean", 1, {}, {-2, -1, 0, 1, 2}, std::sqrt(20.0)},
      {"last", 2, {}, {-4, -3, -2, -1, 0}, std::sqrt(20.0)},
      {"other mode counts from 0 s", 9, {}, {0, 1, 2, 3, 4}, std::sqrt(20.0)},
      {"mean of used", 1, {0, 1, 1, 0, 1}, {no, -1.5, -0.5, no, 1.5}, std::sqrt(10.0)},
      {"first used", 0, {0, 1, 1, 0, 1}, {no, 0, 1, no, 3}, std::sqrt(13.0)},
      {"every frame", 3, {0, 1, 1, 0, 1}, {-2.5, -1.5, -0.5, 0.5, 1.5}, std::sqrt(10.0)},
  };
  const std::vector<FrameSlot> slots = Slots(5, 10.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MotionArrays m(5);
    const double travel =
        ComputeStackShifts({10.0, -20.0, 10.0, -20.0}, m, c.mask, c.mode, slots, 5);
    EXPECT_NEAR(travel, c.travel, 1e-12);
    EXPECT_EQ(m.length, travel);
    for (int k = 0; k < 5; ++k) {
      if (std::isnan(c.x[k])) {
        ExpectExcluded(m, k);
        continue;
      }
      ExpectConsistent(m, k);
      EXPECT_NEAR(PositionX(m, k), c.x[k], 1e-6) << k;
      EXPECT_NEAR(PositionY(m, k), -c.x[k] / 2.0, 1e-6) << k;
    }
  }
}

TEST(ComputeStackShiftsTest, NegativeHalfOffsetsSampleTheTwoNeighbouringRows) {
  MotionArrays m(5);
  ComputeStackShifts({10.0, -20.0, 10.0, -20.0}, m, {}, kReferenceMean, Slots(5, 10.0), 5);
  // Frame 3 sits half a pixel up: rows -1 and 0, half each; frame 4 exactly one row up.
  EXPECT_EQ(m.y0[3], -1);
  EXPECT_FLOAT_EQ(m.wy0[3], 0.5f);
  EXPECT_EQ(m.y0[4], -1);
  EXPECT_FLOAT_EQ(m.wy0[4], 1.0f);
  EXPECT_EQ(m.y1[4], 0);
  EXPECT_FLOAT_EQ(m.wy1[4], 0.0f);
}

// A frame is sampled whole from its lower offset when the shift is within 1e-6 px of a whole
// pixel, on either side of it: no motion (1e9 s per pixel) samples every frame at 0.
TEST(ComputeStackShiftsTest, ShiftsWithinAMillionthOfAPixelAreWhole) {
  struct Case {
    const char* name;
    double rate;                    // x, seconds per pixel; frames 600 s either side of the middle
    std::int32_t first, last;       // lower offsets of the first and last frame
    float firstWeight, lastWeight;  // their lower weights
  };
  const Case cases[] = {
      {"no motion", 1e9, 0, 0, 1.0f, 1.0f},
      {"no motion backwards", -1e9, 0, 0, 1.0f, 1.0f},
      {"just under five pixels", 600.0 / (5.0 - 4e-7), -5, 5, 1.0f, 1.0f},
      {"just over five pixels", 600.0 / (5.0 + 4e-7), -5, 5, 1.0f, 1.0f},
      {"ten millionths off", 600.0 / 1e-5, -1, 0, 1e-5f, 1.0f - 1e-5f},
  };
  const std::vector<FrameSlot> slots = Slots(11, 120.0, 60.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MotionArrays m(11);
    ComputeStackShifts({c.rate, 1e9, c.rate, 1e9}, m, {}, kReferenceMean, slots, 11);
    EXPECT_EQ(m.x0[0], c.first);
    EXPECT_EQ(m.x0[10], c.last);
    EXPECT_NEAR(m.wx0[0], c.firstWeight, 1e-6);
    EXPECT_NEAR(m.wx0[10], c.lastWeight, 1e-6);
    for (int k = 0; k < 11; ++k) {
      ExpectConsistent(m, k);
      EXPECT_EQ(m.y0[k], 0) << k;
      EXPECT_EQ(m.wy0[k], 1.0f) << k;
    }
  }
}

// Mid-exposure times, and rates that change linearly from the first to the last start time.
TEST(ComputeStackShiftsTest, MidExposureAndChangingRates) {
  MotionArrays m(5);
  ComputeStackShifts({10.0, 1e9, 10.0, 1e9}, m, {}, 7, Slots(5, 10.0, 10.0), 5);
  EXPECT_NEAR(PositionX(m, 0), 0.5, 1e-6);  // 5 s from the time origin
  EXPECT_NEAR(PositionY(m, 4), 45.0 / 1e9, 1e-6);

  ComputeStackShifts({10.0, 10.0, 20.0, 40.0}, m, {}, kReferenceFirst, Slots(5, 10.0), 5);
  EXPECT_NEAR(PositionX(m, 2), 20.0 / 15.0, 1e-6);
  EXPECT_NEAR(PositionX(m, 4), 2.0, 1e-6);
  EXPECT_NEAR(PositionY(m, 4), 1.0, 1e-6);
}

// 3 s / 0.1 s per pixel lands on a whole pixel: the weights follow the offset, so the frame is
// sampled at 30, not at 31.
TEST(ComputeStackShiftsTest, WeightsAgreeWithTheOffsetsForFastMotion) {
  MotionArrays m(2);
  ComputeStackShifts({0.1, 0.1, 0.1, 0.1}, m, {}, kReferenceFirst, Slots(2, 3.0), 2);
  ExpectConsistent(m, 1);
  EXPECT_NEAR(PositionX(m, 1), 30.0, 1e-4);
  EXPECT_NEAR(PositionY(m, 1), 30.0, 1e-4);
}

TEST(ComputeStackShiftsTest, ZeroRateOrUnusedFramesGiveNoStaleOffsets) {
  MotionArrays m(4);
  for (int k = 0; k < 4; ++k) m.SetWhole(k, 7, 7);
  ComputeStackShifts({0.0, 10.0, 0.0, 10.0}, m, {}, kReferenceFirst, Slots(4, 10.0), 4);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(m.x0[k], 0);
    EXPECT_EQ(m.y0[k], 0);
    EXPECT_EQ(m.wx0[k], 1.0f);
    EXPECT_EQ(m.wy0[k], 1.0f);
  }

  for (int k = 0; k < 4; ++k) m.SetWhole(k, 7, 7);
  const std::vector<std::int32_t> none(4, 0);
  EXPECT_EQ(
      ComputeStackShifts({10.0, 10.0, 10.0, 10.0}, m, none, kReferenceMean, Slots(4, 10.0), 4),
      0.0);
  for (int k = 0; k < 4; ++k) ExpectExcluded(m, k);

  // More arrays than slots: the frames without a slot are excluded.
  MotionArrays wide(4);
  ComputeStackShifts({10.0, 10.0, 10.0, 10.0}, wide, {}, kReferenceFirst, Slots(2, 10.0), 4);
  ExpectConsistent(wide, 1);
  ExpectExcluded(wide, 2);
  ExpectExcluded(wide, 3);
}

TEST(ComputeStackShiftsTest, OffsetsBeyondAnyImageStayInTheIntegerRange) {
  MotionArrays m(2);
  ComputeStackShifts({1e-9, -1e-9, 1e-9, -1e-9}, m, {}, kReferenceFirst, Slots(2, 1000.0), 2);
  EXPECT_EQ(m.x0[1], 100000000);
  EXPECT_EQ(m.y0[1], -100000000);
}
