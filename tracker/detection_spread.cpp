#include "tracker/detection_spread.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "compute/compute_stack_shifts.h"

namespace {

struct Trim {
  int minimumKept, low, high;
};

// By frame count from 4 to 10; 11 and more frames share the last row.
constexpr Trim kTrims[] = {{2, 1, 1}, {2, 1, 2}, {2, 2, 2}, {3, 2, 2},
                           {3, 2, 3}, {3, 3, 3}, {4, 3, 3}, {5, 3, 3}};

Trim TrimFor(std::int32_t frames) {
  return kTrims[std::min(frames, 11) - 4];
}

std::uint64_t Plane(const DetectionScanSet& set) {
  return static_cast<std::uint64_t>(std::max(set.width, 0)) *
         static_cast<std::uint64_t>(std::max(set.height, 0));
}

bool Usable(const DetectionScanSet& set) {
  const std::uint64_t plane = Plane(set);
  return plane > 0 && set.frameCount > 0 && set.median.size() >= plane &&
         (set.spread.empty() || set.spread.size() >= plane) &&
         set.frames.size() / plane >= static_cast<std::uint64_t>(set.frameCount);
}

double MidExposure(const FrameSlot& slot) {
  return slot.obsTime + slot.exposure / 2.0;
}

std::int32_t WholeOffset(double pixels) {
  constexpr double kLargest = 1.0e8;
  if (!(std::fabs(pixels) <= kLargest))
    pixels = std::isnan(pixels) ? 0.0 : std::copysign(kLargest, pixels);
  return static_cast<std::int32_t>(std::round(pixels));
}

// First position at or after x in [x, end) whose value is not 0, or end.
std::int32_t NextHit(const std::uint16_t* row, std::int32_t x, std::int32_t end) {
  while (x + 4 <= end) {
    std::uint64_t four;
    std::memcpy(&four, row + x, sizeof four);
    if (four != 0) break;
    x += 4;
  }
  while (x < end && row[x] == 0) ++x;
  return x;
}

}  // namespace

double ComputeDetectionSpread(const DetectionScanSet& set, const MotionArrays& shifts,
                              std::int32_t x, std::int32_t y, SpreadScratch& scratch) {
  if (set.frameCount < 4 || !Usable(set)) return 0.0;
  scratch.Reserve(set.frameCount);
  const Trim trim = TrimFor(set.frameCount);
  const std::span<double> samples = scratch.Samples();
  const std::uint64_t plane = Plane(set);
  const std::int64_t w = set.width, h = set.height;
  const std::size_t frames = std::min<std::size_t>(
      {static_cast<std::size_t>(set.frameCount), shifts.x0.size(), shifts.y0.size()});
  int count = 0;
  for (std::size_t k = 0; k < frames; ++k) {
    const std::int64_t px = std::int64_t{x} + shifts.x0[k];
    const std::int64_t py = std::int64_t{y} + shifts.y0[k];
    if (px < 1 || px >= w - 1 || py < 1 || py >= h - 1) continue;
    const auto at = static_cast<std::uint64_t>(py * w + px);
    const std::int32_t f = set.frames[k * plane + at];
    if (f <= 1) continue;
    const std::int32_t excess = f - set.median[at];
    const std::uint16_t s = set.spread.empty() ? 0 : set.spread[at];
    samples[count++] = s != 0 ? static_cast<double>(excess) / s * 100.0 : std::max(excess, 0);
  }
  if (count - trim.low - trim.high < trim.minimumKept) return 0.0;
  std::sort(samples.begin(), samples.begin() + count);
  const double median = samples[count / 2];
  double sum = 0.0;
  for (int i = trim.low; i < count - trim.high; ++i)
    sum += (median - samples[i]) * (median - samples[i]);
  return std::sqrt(sum);
}

std::array<std::int32_t, 2> FirstFrameOffsets(std::span<const FrameSlot> slots,
                                              std::int32_t referenceTimeMode,
                                              const std::array<double, 4>& rates) {
  if (slots.empty() || referenceTimeMode == kReferenceFirst) return {0, 0};
  const double first = MidExposure(slots.front()), last = MidExposure(slots.back());
  double reference = 0.0;
  if (referenceTimeMode == kReferenceMean || referenceTimeMode == kReferenceMeanAllFrames)
    reference = (first + last) / 2.0;
  else if (referenceTimeMode == kReferenceLast)
    reference = last;
  const double dt = first - reference;
  const double span = slots.back().obsTime - slots.front().obsTime;
  const double rx = rates[0] + (span > 0.0 ? dt * (rates[2] - rates[0]) / span : 0.0);
  const double ry = rates[1] + (span > 0.0 ? dt * (rates[3] - rates[1]) / span : 0.0);
  if (rx == 0.0 || ry == 0.0) return {0, 0};
  return {WholeOffset(dt / rx), WholeOffset(dt / ry)};
}

namespace {

void AddDetection(const DetectionScanSet& set, const MotionArrays& shifts,
                  const std::array<double, 4>& rates, std::array<std::int32_t, 2> offsets,
                  std::int32_t x, std::int32_t y, std::uint16_t peak, DetectionList& out,
                  SpreadScratch& scratch) {
  const double spread = ComputeDetectionSpread(set, shifts, x, y, scratch);
  if (!(spread >= 1.0)) return;
  DetectionRecord d;
  d.RateX = rates[0];
  d.RateY = rates[1];
  d.RateXEnd = rates[2];
  d.RateYEnd = rates[3];
  d.Spread = spread;
  d.Peak = peak;
  d.X = x + offsets[0];
  d.Y = y + offsets[1];
  out.push_back(d);
}

}  // namespace

void CollectRowDetections(const DetectionScanSet& set, const MotionArrays& shifts,
                          const std::array<double, 4>& rates, std::int32_t y,
                          std::span<const DetectorHit> hits, DetectionList& out,
                          SpreadScratch& scratch) {
  if (!Usable(set) || y < std::max(set.yFrom, 0) || y >= std::min(set.yTo, set.height)) return;
  const std::int32_t x0 = std::max(set.xFrom, 0), x1 = std::min(set.xTo, set.width);
  const auto offsets = FirstFrameOffsets(set.slots, set.referenceTimeMode, rates);
  for (const DetectorHit& hit : hits)
    if (hit.x >= x0 && hit.x < x1 && hit.value != 0)
      AddDetection(set, shifts, rates, offsets, hit.x, y, hit.value, out, scratch);
}

void CollectDetections(const DetectionScanSet& set, const MotionArrays& shifts,
                       const std::array<double, 4>& rates, std::span<const std::uint16_t> detector,
                       DetectionList& out, SpreadScratch& scratch) {
  if (!Usable(set) || detector.size() < Plane(set)) return;
  const auto [dx, dy] = FirstFrameOffsets(set.slots, set.referenceTimeMode, rates);
  const std::int32_t x0 = std::max(set.xFrom, 0), x1 = std::min(set.xTo, set.width);
  const std::int32_t y0 = std::max(set.yFrom, 0), y1 = std::min(set.yTo, set.height);
  for (std::int32_t y = y0; y < y1; ++y) {
    const std::uint16_t* row = detector.data() + static_cast<std::int64_t>(y) * set.width;
    for (std::int32_t x = NextHit(row, x0, x1); x < x1; x = NextHit(row, x + 1, x1))
      AddDetection(set, shifts, rates, {dx, dy}, x, y, row[x], out, scratch);
  }
}
