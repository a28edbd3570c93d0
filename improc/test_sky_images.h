#pragma once
// Writable 16-bit test images over a sky of 996 to 1004 in a fixed scatter.

#include <cstdint>
#include <vector>

namespace varnu::test {

struct SkyImage {
  int width = 0, height = 0;
  std::vector<std::uint16_t> pixels;

  std::uint16_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  std::uint16_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

inline SkyImage ScatteredSky(int width, int height) {
  SkyImage image{width, height,
                 std::vector<std::uint16_t>(static_cast<std::size_t>(width) * height)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.at(x, y) = static_cast<std::uint16_t>(996 + (x * 7 + y * 13 + (x * y) % 5) % 9);
  return image;
}

}  // namespace varnu::test
