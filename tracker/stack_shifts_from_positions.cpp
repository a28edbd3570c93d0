#include "tracker/stack_shifts_from_positions.h"

#include "compute/compute_stack_shifts.h"

double ComputeStackShiftsFromPositions(double referenceX, double referenceY, MotionArrays& arrays,
                                       std::span<const std::int32_t> frameMask,
                                       std::int32_t referenceTimeMode,
                                       std::span<const FrameSlot> slots, std::int32_t frameCount) {
  const ShiftFrames frames = PrepareShiftFrames(arrays, frameMask, slots, frameCount);
  if (frames.first < 0) return 0.0;
  const std::int32_t n = frames.count, first = frames.first, last = frames.last;
  const auto enabled = [&](std::int32_t k) { return frames.Enabled(k); };
  const bool everyFrame = referenceTimeMode == kReferenceMeanAllFrames;
  for (std::int32_t k = 0; k < n; ++k) {
    if (!everyFrame && !enabled(k)) continue;
    StoreShift(arrays, k, SplitShift(slots[k].followX - referenceX),
               SplitShift(slots[k].followY - referenceY));
  }
  return SetTravel(arrays, first, last);
}
