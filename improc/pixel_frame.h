/*
 * Joins a span of pixels it does not own with a width and height, so the pixels must outlive the
 * view.
 */
#pragma once
// A read-only view of one 16-bit frame, row by row.

#include <cstdint>
#include <span>

struct PixelFrame {
  std::span<const std::uint16_t> pixels;
  std::int32_t width = 0;
  std::int32_t height = 0;

  bool Empty() const {
    return width <= 0 || height <= 0 ||
           pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  }
  bool Contains(std::int32_t x, std::int32_t y) const {
    return x >= 0 && y >= 0 && x < width && y < height;
  }
  // Unchecked: (x, y) has to satisfy Contains. At width 100, (3, 2) reads index 203.
  std::uint16_t At(std::int32_t x, std::int32_t y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};
