#pragma once
// Block-averaging downsamplers: each output value is the mean of the pixels of its
// factor x factor block that lie inside the image, the blocks at the right and bottom edges
// being partial.

#include <cstdint>
#include <optional>
#include <span>

struct BlockImageSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// ceil(width / factor) x ceil(height / factor).
BlockImageSize BlockAveragedSize(std::int32_t width, std::int32_t height, std::int32_t factor);
// Nothing for a factor below 2 or an output smaller than the averaged size. Output rows are
// written in order, so out may be image itself. A block without pixels gets noData.
std::optional<BlockImageSize> AverageImageBlocks(std::span<const float> image, std::int32_t width,
                                                 std::int32_t height, std::int32_t factor,
                                                 std::span<float> out, float noData);
// The same on 16-bit pixels into a separate output, each mean held to 0..65535 and truncated.
std::optional<BlockImageSize> AverageImageBlocks16(std::span<const std::uint16_t> image,
                                                   std::int32_t width, std::int32_t height,
                                                   std::int32_t factor,
                                                   std::span<std::uint16_t> out);
