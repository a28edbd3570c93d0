/*
 * Finds and repairs hot pixels, and scales or inverts whole frames in place. FindHotPixels judges
 * every pixel of the unchanged image and writes a mask, which ReplaceHotPixels then uses to put
 * neighbour medians in place. NormalisationReference and NormalisationFactor yield the factor for
 * ScalePixels.
 */
#include "improc/pixel_repairs.h"

#include <algorithm>
#include <array>

#include "compute/quick_select.h"
#include "improc/neighbourhood_queries.h"
#include "improc/pixel_frame.h"

namespace {

constexpr int kMaxBrighterInBlock = 3;
constexpr double kMinHotRatio = 3.0;

std::size_t IndexOf(int width, int x, int y) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
         static_cast<std::size_t>(x);
}

bool Fits(std::size_t size, int width, int height) {
  // The index of the row past the end equals width times height. Larger spans pass too.
  return width > 0 && height > 0 && size >= IndexOf(width, 0, height);
}

// The mask value of the pixel at (x, y): 0, or the 75 % point of its 5 x 5 block when hot.
std::uint16_t HotPixelMark(const PixelFrame& frame, int x, int y) {
  const std::uint16_t d = frame.At(x, y);
  // With more than three brighter neighbours the pixel is likely part of a star's slope.
  if (CountPixelsAbove3x3(frame, x, y, d) > kMaxBrighterInBlock) return 0;
  const PercentilePair q = Percentiles5x5(frame, x, y, 0.25, 0.75);
  if (d <= q.b) return 0;
  const double spread = static_cast<double>(q.b) - q.a;
  const double excess = static_cast<double>(d) - q.a;
  // With quartiles 990 and 1010, a pixel of 1100 gives 110 / 20 = 5.5 and is hot, while 1040 gives
  // 2.5 and is not. On an even background the spread is 0, and the excess alone avoids dividing by
  // it.
  const double ratio = spread >= 1.0 ? excess / spread : excess;
  return ratio < kMinHotRatio ? 0 : q.b;
}

}  // namespace

void FindHotPixels(std::span<const std::uint16_t> image, int width, int height,
                   std::span<std::uint16_t> mask) {
  if (!Fits(image.size(), width, height) || !Fits(mask.size(), width, height)) return;
  const PixelFrame frame{image, width, height};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) mask[IndexOf(width, x, y)] = HotPixelMark(frame, x, y);
}

std::uint16_t MedianOfNeighbours(std::span<const std::uint16_t> image, int width, int height, int x,
                                 int y) {
  if (!Fits(image.size(), width, height)) return 0;
  // A copy, so selecting within it leaves the image alone.
  std::array<std::uint16_t, 8> values;
  std::size_t n = 0;
  for (int ny = std::max(0, y - 1); ny <= std::min(height - 1, y + 1); ++ny)
    for (int nx = std::max(0, x - 1); nx <= std::min(width - 1, x + 1); ++nx)
      if (nx != x || ny != y) values[n++] = image[IndexOf(width, nx, ny)];
  if (n == 0) return 0;
  if (n == 1) return values[0];
  // Eight values give index 4, the upper of the two middle ones.
  return QuickSelectUShort(std::span(values.data(), n), static_cast<std::uint32_t>(n / 2));
}

void ReplaceHotPixels(std::span<std::uint16_t> image, int width, int height,
                      std::span<const std::uint16_t> mask) {
  if (!Fits(image.size(), width, height) || !Fits(mask.size(), width, height)) return;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::size_t i = IndexOf(width, x, y);
      if (mask[i] != 0) image[i] = MedianOfNeighbours(image, width, height, x, y);
    }
}

double NormalisationReference(std::vector<double> backgrounds) {
  if (backgrounds.empty()) return 0.0;
  std::sort(backgrounds.begin(), backgrounds.end());
  // For an even count this takes the upper middle value, not a mean.
  return backgrounds[backgrounds.size() / 2];
}

double NormalisationFactor(double reference, double background) {
  return background > 0.0 ? reference / background : 1.0;
}

void ScalePixels(std::span<std::uint16_t> image, double factor) {
  for (std::uint16_t& p : image)
    p = static_cast<std::uint16_t>(std::clamp(p * factor, 0.0, 65535.0));
}

void InvertPixelValues(std::span<std::uint16_t> image) {
  for (std::uint16_t& p : image) p = static_cast<std::uint16_t>(65535 - p);
}
