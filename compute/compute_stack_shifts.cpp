#include "compute/compute_stack_shifts.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLargestOffset = 1.0e8;
constexpr double kWholePixelTolerance = 1.0e-6;

double MidExposure(const FrameSlot& slot) {
  return slot.obsTime + slot.exposure / 2.0;
}

double ReferenceTime(std::int32_t mode, double first, double last) {
  switch (mode) {
    case kReferenceFirst:
      return first;
    case kReferenceMean:
    case kReferenceMeanAllFrames:
      return (first + last) / 2.0;
    case kReferenceLast:
      return last;
    default:
      return 0.0;
  }
}

}  // namespace

AxisShift SplitShift(double g) {
  if (!(std::fabs(g) <= kLargestOffset)) g = std::isnan(g) ? 0.0 : std::copysign(kLargestOffset, g);
  const double nearest = std::round(g);
  if (std::fabs(g - nearest) <= kWholePixelTolerance) g = nearest;
  const double lower = std::floor(g);
  const auto fraction = static_cast<float>(g - lower);
  const auto whole = static_cast<std::int32_t>(lower);
  return {whole, whole + 1, 1.0f - fraction, fraction};
}

void StoreShift(MotionArrays& arrays, std::int32_t k, const AxisShift& x, const AxisShift& y) {
  arrays.x0[k] = x.lower;
  arrays.x1[k] = x.upper;
  arrays.wx0[k] = x.lowerWeight;
  arrays.wx1[k] = x.upperWeight;
  arrays.y0[k] = y.lower;
  arrays.y1[k] = y.upper;
  arrays.wy0[k] = y.lowerWeight;
  arrays.wy1[k] = y.upperWeight;
}

bool ShiftFrames::Enabled(std::int32_t k) const {
  if (mask.empty()) return true;
  return static_cast<std::size_t>(k) < mask.size() && mask[k] != 0;
}

ShiftFrames PrepareShiftFrames(MotionArrays& arrays, std::span<const std::int32_t> frameMask,
                               std::span<const FrameSlot> slots, std::int32_t frameCount) {
  const auto total = static_cast<std::int32_t>(arrays.x0.size());
  for (std::int32_t k = 0; k < total; ++k) arrays.Exclude(k);
  arrays.length = 0.0;
  ShiftFrames f;
  f.mask = frameMask;
  f.count = std::min({std::max(frameCount, 0), total, static_cast<std::int32_t>(slots.size())});
  for (std::int32_t k = 0; k < f.count; ++k) {
    if (!f.Enabled(k)) continue;
    if (f.first < 0) f.first = k;
    f.last = k;
  }
  return f;
}

double SetTravel(MotionArrays& arrays, std::int32_t first, std::int32_t last) {
  const double dx = static_cast<double>(arrays.x0[last]) - arrays.x0[first];
  const double dy = static_cast<double>(arrays.y0[last]) - arrays.y0[first];
  arrays.length = std::sqrt(dx * dx + dy * dy);
  return arrays.length;
}

double ComputeStackShifts(const std::array<double, 4>& rates, MotionArrays& arrays,
                          std::span<const std::int32_t> frameMask, std::int32_t referenceTimeMode,
                          std::span<const FrameSlot> slots, std::int32_t frameCount) {
  const ShiftFrames frames = PrepareShiftFrames(arrays, frameMask, slots, frameCount);
  if (frames.first < 0) return 0.0;
  const std::int32_t n = frames.count, first = frames.first, last = frames.last;
  const auto enabled = [&](std::int32_t k) { return frames.Enabled(k); };

  const double tr =
      ReferenceTime(referenceTimeMode, MidExposure(slots[first]), MidExposure(slots[last]));
  const double span = slots[n - 1].obsTime - slots[0].obsTime;
  const double xChange = span > 0.0 ? (rates[2] - rates[0]) / span : 0.0;
  const double yChange = span > 0.0 ? (rates[3] - rates[1]) / span : 0.0;
  const bool everyFrame = referenceTimeMode == kReferenceMeanAllFrames;
  for (std::int32_t k = 0; k < n; ++k) {
    if (!everyFrame && !enabled(k)) continue;
    const double dt = MidExposure(slots[k]) - tr;
    const double rx = rates[0] + dt * xChange;
    const double ry = rates[1] + dt * yChange;
    const bool moving = rx != 0.0 && ry != 0.0;
    StoreShift(arrays, k, SplitShift(moving ? dt / rx : 0.0), SplitShift(moving ? dt / ry : 0.0));
  }
  return SetTravel(arrays, first, last);
}
