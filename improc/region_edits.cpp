/*
 * Picks the frames an edit reaches and rewrites the pixels of a region in place, with noise or
 * with a modelled signal taken off. Both pixel passes check the buffer sizes first, then walk the
 * clipped region and draw from a normal distribution as they go, so the visiting order decides
 * which draw lands on which pixel.
 */
#include "improc/region_edits.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Drops the fraction, then limits to 16 bits: 99.9 gives 99, -3 gives 0 and 70000 gives 65535.
std::uint16_t ClampPixel(double v) {
  const double t = static_cast<double>(static_cast<std::int64_t>(v));
  return static_cast<std::uint16_t>(std::clamp(t, 0.0, 65535.0));
}

// Calls at(index) for every region pixel inside the frame, column by column.
template <class At>
void ForRegionPixels(std::int32_t width, std::int32_t height, const EditRegion& region, At at) {
  // Columns -2 to 2 on a wide enough frame become 0 and 1; an empty or inverted region runs no
  // iteration.
  const std::int32_t x0 = std::max(region.left, 0), x1 = std::min(region.right, width);
  const std::int32_t y0 = std::max(region.top, 0), y1 = std::min(region.bottom, height);
  for (std::int32_t x = x0; x < x1; ++x)
    for (std::int32_t y = y0; y < y1; ++y)
      at(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
         static_cast<std::size_t>(x));
}

// The signs are tested before the casts, because a negative side would turn into a huge size_t.
bool FitsFrame(std::span<const std::uint16_t> pixels, std::int32_t width, std::int32_t height) {
  return width > 0 && height > 0 &&
         pixels.size() >= static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

}  // namespace

std::vector<std::int32_t> FramesInScope(std::int32_t scope, std::int32_t frameCount,
                                        std::int32_t current,
                                        const std::function<bool(std::int32_t)>& isSelected) {
  std::vector<std::int32_t> frames;
  for (std::int32_t k = 0; k < frameCount; ++k) {
    // A scope other than 0 or 1 reaches every frame, unknown values included.
    const bool in = scope == 0 ? k == current : scope == 1 ? isSelected(k) : true;
    if (in) frames.push_back(k);
  }
  return frames;
}

bool FillRegionWithNoise(std::mt19937 generator, std::span<std::uint16_t> pixels,
                         std::int32_t width, std::int32_t height, const EditRegion& region,
                         double mean, double deviation) {
  if (!FitsFrame(pixels, width, height)) return false;
  std::normal_distribution<double> noise(mean, deviation);
  // The count comes from std::rand, so equal generators can still fill a region with different
  // noise.
  const int warmUp = std::rand() % 1000 + 100;
  double sum = 0.0;
  for (int i = 0; i < warmUp; ++i) sum += noise(generator);
  if (sum < 1.0) return false;
  ForRegionPixels(width, height, region,
                  [&](std::size_t i) { pixels[i] = ClampPixel(noise(generator)); });
  return true;
}

void SubtractSignalPixels(std::mt19937 generator, const SignalModel& model,
                          std::span<std::uint16_t> pixels, std::int32_t width, std::int32_t height,
                          const EditRegion& region, double mean, double deviation) {
  if (!FitsFrame(pixels, width, height) || !FitsFrame(model.median, width, height) ||
      !FitsFrame(model.spread, width, height))
    return;
  std::normal_distribution<double> noise(mean, deviation);
  ForRegionPixels(width, height, region, [&](std::size_t i) {
    // Drawn for every pixel, even a faint one that ends up using the second draw.
    const double g = noise(generator);
    const double p = pixels[i];
    double v = 0.0;
    if (p < model.upper) {
      v = noise(generator);
    } else {
      const double signal =
          model.medianWeight * model.median[i] + model.coefficient * model.spread[i];
      // With signal 9010, g 1003 and deviation 10, a pixel of 9100 loses 7997 and becomes 1103.
      // The max keeps a signal below the noise from brightening the pixel.
      v = p - std::max(0.0, signal - (g + deviation));
      if (v < model.lower) v = noise(generator);
    }
    pixels[i] = ClampPixel(v);
  });
}
