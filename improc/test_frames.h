/*
 * Builds a 16-bit frame by calling a function of x and y for each pixel, row by row. Pixels lie at
 * y x width + x, the index both the constructor and at() use, and at() does no range check, so
 * tests must stay inside the frame.
 */
#pragma once
// Frames built by the tests from a function of the pixel position.

#include <cstdint>
#include <vector>

#include "improc/pixel_frame.h"

namespace varnu::test {

class TestFrame {
 public:
  template <class ValueOf>
  TestFrame(std::int32_t width, std::int32_t height, ValueOf valueOf)
      : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height) {
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x)
        pixels_[static_cast<std::size_t>(y) * width + x] =
            static_cast<std::uint16_t>(valueOf(x, y));
  }
  PixelFrame view() const { return {pixels_, width_, height_}; }
  std::uint16_t& at(std::int32_t x, std::int32_t y) {
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
  }

 private:
  std::int32_t width_, height_;
  std::vector<std::uint16_t> pixels_;
};

}  // namespace varnu::test
