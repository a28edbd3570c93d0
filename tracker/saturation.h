#pragma once
// Whether a star's core is flattened by saturation.

#include <cstdint>

#include "improc/pixel_frame.h"

// More than 3 pixels of the 3 x 3 block around (x, y), those inside the frame, reach
// minValue + 0.97 (maxValue - minValue).
bool IsSaturatedAt(const PixelFrame& frame, std::int32_t x, std::int32_t y, std::int32_t maxValue,
                   std::int32_t minValue);
