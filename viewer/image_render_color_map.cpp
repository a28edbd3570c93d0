#include "viewer/image_render_color_map.h"

#include <algorithm>

namespace {

float Channel(std::uint32_t colour, int shift) {
  return static_cast<float>((colour >> shift) & 0xFFu);
}

}  // namespace

std::uint32_t InterpolateColorMap(float value, float min, float max,
                                  std::span<const std::uint32_t> stops) {
  if (stops.size() < 2) return stops.empty() ? 0u : stops[0];
  const int count = static_cast<int>(stops.size());
  const float v = value >= max ? max - 1.0f : std::max(value, min);
  const float t = (v - min) / (max - min);
  const float step = 1.0f / static_cast<float>(count - 1);
  const int j = static_cast<int>(t / step);
  const float f = (t - static_cast<float>(j) * step) / step;
  const int k = std::clamp(j, 0, count - 2);
  std::uint32_t result = 0;
  // COLORREF red (lowest byte) goes to bits 16..23 of the result, blue to the lowest byte.
  for (int shift : {0, 8, 16}) {
    const float a = Channel(stops[k], shift);
    const float b = Channel(stops[k + 1], shift);
    const auto c = static_cast<std::uint32_t>(static_cast<int>(a + (b - a) * f)) & 0xFFu;
    result |= c << (16 - shift);
  }
  return result;
}
