/*
 * Answers small questions about the pixels around a position: the peak, the runner-up, a count and
 * two percentiles. Each query hands WalkBlock a lambda that gathers its result; the walk skips
 * positions outside the frame, and its fixed order decides ties.
 */
#include "improc/neighbourhood_queries.h"

#include <algorithm>
#include <array>
#include <span>

#include "compute/quick_select.h"

namespace {

template <class Visit>
void WalkBlock(const PixelFrame& frame, std::int32_t x, std::int32_t y, std::int32_t reach,
               Visit&& visit) {
  if (frame.Empty()) return;
  for (std::int32_t px = x - reach; px <= x + reach; ++px)
    for (std::int32_t py = y - reach; py <= y + reach; ++py)
      if (frame.Contains(px, py)) visit(px, py, frame.At(px, py));
}

}  // namespace

PixelPeak FindPeak5x5(const PixelFrame& frame, std::int32_t x, std::int32_t y) {
  PixelPeak best{x, y, 0};
  WalkBlock(frame, x, y, 2, [&](std::int32_t px, std::int32_t py, std::uint16_t v) {
    if (v > best.value) best = {px, py, v};
  });
  return best;
}

PixelPeak FindTwoBrightest5x5(const PixelFrame& frame, std::int32_t x, std::int32_t y) {
  PixelPeak first{x, y, 0};
  PixelPeak second{x, y, 0};
  WalkBlock(frame, x, y, 2, [&](std::int32_t px, std::int32_t py, std::uint16_t v) {
    // With >= an equal later pixel takes first place and pushes the earlier one to second, so of
    // two 50s the earlier is reported.
    if (v >= first.value) {
      second = first;
      first = {px, py, v};
    } else if (v >= second.value) {
      second = {px, py, v};
    }
  });
  return second;
}

std::int32_t CountPixelsAbove3x3(const PixelFrame& frame, std::int32_t x, std::int32_t y,
                                 std::int32_t threshold) {
  std::int32_t count = 0;
  WalkBlock(frame, x, y, 1, [&](std::int32_t, std::int32_t, std::uint16_t v) {
    // A pixel equal to the threshold counts.
    if (v >= threshold) ++count;
  });
  return count;
}

PercentilePair Percentiles5x5(const PixelFrame& frame, std::int32_t x, std::int32_t y,
                              double fractionA, double fractionB) {
  // Left uninitialised; only the first m entries are filled and used.
  std::array<std::uint16_t, 25> block;
  std::size_t m = 0;
  WalkBlock(frame, x, y, 2, [&](std::int32_t, std::int32_t, std::uint16_t v) { block[m++] = v; });
  // Must come before an index is computed, since m - 1 would wrap around for m = 0.
  if (m == 0) return {};
  const std::span<std::uint16_t> values(block.data(), m);
  const auto index = [m](double fraction) {
    const double at =
        std::clamp(static_cast<double>(m) * fraction, 0.0, static_cast<double>(m - 1));
    return static_cast<std::uint32_t>(at);
  };
  // Any reordering by this selection does not affect the next, which looks up a rank among the
  // same values.
  const std::uint16_t a = QuickSelectUShort(values, index(fractionA));
  return {a, QuickSelectUShort(values, index(fractionB))};
}
