#include "tracker/saturation.h"

bool IsSaturatedAt(const PixelFrame& frame, std::int32_t x, std::int32_t y, std::int32_t maxValue,
                   std::int32_t minValue) {
  const double threshold = minValue + 0.97 * (maxValue - minValue);
  int count = 0;
  for (std::int32_t dy = -1; dy <= 1; ++dy)
    for (std::int32_t dx = -1; dx <= 1; ++dx)
      if (frame.Contains(x + dx, y + dy) && frame.At(x + dx, y + dy) >= threshold) ++count;
  return count > 3;
}
