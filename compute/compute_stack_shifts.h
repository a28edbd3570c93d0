#pragma once
// The per-frame sampling offsets of one motion. The four rates are seconds per pixel (signed;
// 1e9 stands for no motion along an axis): x and y at the first frame, then at the last frame.
// Frame k's offset is its mid-exposure time's distance from the reference time over the rate.

#include <array>
#include <cstdint>
#include <span>

#include "compute/motion_arrays.h"
#include "imagemodel/frame_slot.h"

// Reference time: 0 the first used frame, 1 the mean of the first and last used frames, 2 the
// last used frame, 3 as 1 with every frame given an offset whatever the mask; other modes 0 s.
enum StackReferenceTime : std::int32_t {
  kReferenceFirst = 0,
  kReferenceMean = 1,
  kReferenceLast = 2,
  kReferenceMeanAllFrames = 3,
};

// Fills arrays for the first frameCount frames (no more than the slots and arrays hold); the
// others, the frames the mask leaves out and every frame when none is used are excluded. An
// empty mask uses every frame. Returns the travel, also stored as arrays.length: the distance
// between the lower integer offsets of the first and the last used frame.
double ComputeStackShifts(const std::array<double, 4>& rates, MotionArrays& arrays,
                          std::span<const std::int32_t> frameMask, std::int32_t referenceTimeMode,
                          std::span<const FrameSlot> slots, std::int32_t frameCount);

// The columns (or rows) that sample a frame at offset g: lower = floor(g) and lower + 1, the
// upper weighted by the fraction. An offset within 1e-6 px of a whole pixel is that pixel,
// sampled whole from the lower offset; offsets beyond any image are held in the integer range.
struct AxisShift {
  std::int32_t lower = 0, upper = 1;
  float lowerWeight = 1.0f, upperWeight = 0.0f;
};
AxisShift SplitShift(double g);
// Frame k's element of the eight arrays.
void StoreShift(MotionArrays& arrays, std::int32_t k, const AxisShift& x, const AxisShift& y);

// The frames a shift computation covers, after every array element was excluded: count frames
// present in the arrays, the slots and frameCount; the first and last the mask enables (-1
// when none).
struct ShiftFrames {
  std::span<const std::int32_t> mask;
  std::int32_t count = 0, first = -1, last = -1;
  bool Enabled(std::int32_t k) const;
};
ShiftFrames PrepareShiftFrames(MotionArrays& arrays, std::span<const std::int32_t> frameMask,
                               std::span<const FrameSlot> slots, std::int32_t frameCount);
// The distance between the lower integer offsets of first and last, stored as arrays.length.
double SetTravel(MotionArrays& arrays, std::int32_t first, std::int32_t last);
