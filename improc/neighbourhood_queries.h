#pragma once
// Queries on the 5 x 5 (or 3 x 3) block around a pixel, cut at the frame's edges. Blocks are
// walked column by column, and row by row within a column.

#include <cstdint>

#include "improc/pixel_frame.h"

struct PixelPeak {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint16_t value = 0;
};

struct PercentilePair {
  std::uint16_t a = 0;
  std::uint16_t b = 0;
};

// The first strictly brightest pixel; (x, y) and 0 for a block of zeros.
PixelPeak FindPeak5x5(const PixelFrame& frame, std::int32_t x, std::int32_t y);
// The second-brightest pixel, later pixels winning ties.
PixelPeak FindTwoBrightest5x5(const PixelFrame& frame, std::int32_t x, std::int32_t y);
std::int32_t CountPixelsAbove3x3(const PixelFrame& frame, std::int32_t x, std::int32_t y,
                                 std::int32_t threshold);
// Order statistics at trunc(m x fraction) of the m in-frame pixels; fractions in [0, 1).
PercentilePair Percentiles5x5(const PixelFrame& frame, std::int32_t x, std::int32_t y,
                              double fractionA, double fractionB);
