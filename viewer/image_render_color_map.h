#pragma once
// Colour scales: a value spread linearly over colour stops.

#include <array>
#include <cstdint>
#include <span>

// COLORREF stops, black through blue, cyan, green, yellow and red to white.
inline constexpr std::array<std::uint32_t, 7> kFalseColorStops = {
    0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF, 0xFFFFFF};

// value between min and max over the COLORREF stops (at least two), in single precision; the
// result is a 0x00RRGGBB colour.
std::uint32_t InterpolateColorMap(float value, float min, float max,
                                  std::span<const std::uint32_t> stops);
