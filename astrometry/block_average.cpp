/*
 * Shrinks float and 16-bit images by averaging square blocks of pixels. Both public functions run
 * through one template that checks the request and walks the blocks; each passes it a small
 * function that turns a block's sum and pixel count into an output value. The caller supplies the
 * output buffer and can size it with BlockAveragedSize.
 */
#include "astrometry/block_average.h"

#include <algorithm>

namespace {

template <class In, class Out, class Store>
std::optional<BlockImageSize> AverageBlocks(std::span<const In> image, std::int32_t width,
                                            std::int32_t height, std::int32_t factor,
                                            std::span<Out> out, Store store) {
  // The sides are widened before they are multiplied, so the product cannot overflow 32 bits.
  if (factor < 2 || width <= 0 || height <= 0 ||
      image.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return std::nullopt;
  const BlockImageSize size = BlockAveragedSize(width, height, factor);
  if (out.size() < static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height))
    return std::nullopt;
  // Runs through the output without gaps. It never gets ahead of the blocks already summed, which
  // is what makes averaging in place work.
  std::size_t next = 0;
  for (std::int32_t by = 0; by < size.height; ++by)
    for (std::int32_t bx = 0; bx < size.width; ++bx) {
      double sum = 0.0;
      std::int32_t count = 0;
      // The upper bounds clip edge blocks: at width 5 and factor 2, the third block covers only x
      // = 4. The count then holds just the pixels present.
      for (std::int32_t y = by * factor; y < std::min((by + 1) * factor, height); ++y)
        for (std::int32_t x = bx * factor; x < std::min((bx + 1) * factor, width); ++x, ++count)
          sum += image[static_cast<std::size_t>(y) * width + x];
      out[next++] = store(sum, count);
    }
  return size;
}

}  // namespace

BlockImageSize BlockAveragedSize(std::int32_t width, std::int32_t height, std::int32_t factor) {
  if (factor < 1) return {};
  // Adding factor - 1 rounds the division up: 7 by 3 gives 9 / 3 = 3.
  return {(width + factor - 1) / factor, (height + factor - 1) / factor};
}

std::optional<BlockImageSize> AverageImageBlocks(std::span<const float> image, std::int32_t width,
                                                 std::int32_t height, std::int32_t factor,
                                                 std::span<float> out, float noData) {
  return AverageBlocks(image, width, height, factor, out, [noData](double sum, std::int32_t n) {
    return n > 0 ? static_cast<float>(sum / n) : noData;
  });
}

std::optional<BlockImageSize> AverageImageBlocks16(std::span<const std::uint16_t> image,
                                                   std::int32_t width, std::int32_t height,
                                                   std::int32_t factor,
                                                   std::span<std::uint16_t> out) {
  return AverageBlocks(image, width, height, factor, out, [](double sum, std::int32_t n) {
    const double mean = n > 0 ? sum / n : 0.0;
    return static_cast<std::uint16_t>(std::clamp(mean, 0.0, 65535.0));
  });
}
