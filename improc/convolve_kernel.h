#pragma once
// The Convolve window's kernels: typed as text (numbers separated by commas, one row per line)
// or taken from nine presets, and the convolution of a frame with one.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct ConvolveKernel {
  std::int32_t rows = 0;
  std::int32_t columns = 0;
  std::vector<double> values;  // rows x columns, row by row
};

constexpr int kConvolvePresetCount = 9;
constexpr std::size_t kMaxKernelNumberLength = 255;

// Nothing when a number is longer than 255 characters. The values are divided by
// max(1, their sum).
std::optional<ConvolveKernel> ParseKernelText(std::string_view text);

std::string_view ConvolvePresetName(int index);
// The preset's text as the window writes it into its edit; empty outside 0..8.
std::string ConvolvePresetText(int index);

// out(x, y) = sum of K[i][k] x I(x + k, y + i) over the samples inside the frame, + 50000,
// clamped to 0..65535 and truncated.
std::uint16_t ConvolveFramePixel(std::span<const std::uint16_t> frame, std::int32_t width,
                                 std::int32_t height, std::int32_t x, std::int32_t y,
                                 const ConvolveKernel& kernel);
// Every pixel of a width x height frame.
std::vector<std::uint16_t> ConvolveFrame(std::span<const std::uint16_t> frame, std::int32_t width,
                                         std::int32_t height, const ConvolveKernel& kernel);
