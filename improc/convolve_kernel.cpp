/*
 * Turns kernel text into weights and applies them to 16-bit frames. Presets are produced as text
 * too, so they can go through the same parser as typed kernels, which scales them. ConvolveFrame
 * calls ConvolveFramePixel for each position, so a single-pixel result and a full frame agree.
 */
#include "improc/convolve_kernel.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr double kOutputOffset = 50000.0;

struct IntegerPreset {
  const char* name;
  int side;
  std::vector<int> values;
  int fieldWidth = 2;  // right-aligned
};

// Entry i is preset i + 1, because preset 0, the box blur, is formatted apart with fractions. The
// array size plus one must equal kConvolvePresetCount, which bounds the lookups.
const std::array<IntegerPreset, 8>& IntegerPresets() {
  static const std::array<IntegerPreset, 8> presets = {{
      {"Gaussian blur",
       7,
       {0,   0,  0,  5,  0,  0,  0,   0,   5,   18, 32, 18, 5,  0,  0,   18, 64,
        100, 64, 18, 0,  5,  32, 100, 100, 100, 32, 5,  0,  18, 64, 100, 64, 18,
        0,   0,  5,  18, 32, 18, 5,   0,   0,   0,  0,  5,  0,  0,  0},
       3},
      {"Horizontal line", 3, {-1, -1, -1, 2, 2, 2, -1, -1, -1}},
      {"Vertical line", 3, {-1, 2, -1, -1, 2, -1, -1, 2, -1}},
      {"Edge detection", 3, {-1, -1, -1, -1, 8, -1, -1, -1, -1}},
      {"Sobel edge horizontal", 3, {-1, -2, -1, 0, 0, 0, 1, 2, 1}},
      {"Sobel edge vertical", 3, {-1, 0, 1, -2, 0, 2, -1, 0, 1}},
      {"Laplacian", 3, {0, -1, 0, -1, 4, -1, 0, -1, 0}},
      {"Laplacian Gaussian", 5, {0,  0,  -1, 0,  0,  0,  -1, -2, -1, 0,  -1, -2, 16,
                                 -2, -1, 0,  -1, -2, -1, 0,  0,  0,  -1, 0,  0}},
  }};
  return presets;
}

std::string IntegerPresetText(const IntegerPreset& preset) {
  std::string text;
  char field[16];
  for (int y = 0; y < preset.side; ++y) {
    for (int x = 0; x < preset.side; ++x) {
      std::snprintf(field, sizeof field, "%*i", preset.fieldWidth,
                    preset.values[y * preset.side + x]);
      text += field;
      if (x + 1 < preset.side) text += ',';
    }
    text += "\r\n";
  }
  return text;
}

// Reads the kernel text into rows of numbers; false for a number that is too long.
bool ReadRows(std::string_view text, std::vector<std::vector<double>>& rows) {
  std::string number;
  std::vector<double> row;
  bool tooLong = false;
  auto endNumber = [&] {
    // Length only raises a flag; reading goes on and the whole text is refused at the end.
    if (number.size() > kMaxKernelNumberLength) tooLong = true;
    // Empty fields are dropped, so "1,,2" gives two numbers. strtod turns text without a leading
    // number into 0.
    if (!number.empty()) row.push_back(std::strtod(number.c_str(), nullptr));
    number.clear();
  };
  auto endRow = [&] {
    endNumber();
    if (!row.empty()) rows.push_back(std::move(row));
    // A moved-from vector has no guaranteed content, so it is emptied before the next row.
    row.clear();
  };
  for (char c : text) {
    // Blanks are removed even inside a number: "1 2" is read as 12.
    if (c == ' ' || c == '\t' || c == '\r') continue;
    if (c == ',')
      endNumber();
    else if (c == '\n')
      endRow();
    else
      number += c;
  }
  // Closes a last line that has no newline.
  endRow();
  return !tooLong;
}

}  // namespace

std::optional<ConvolveKernel> ParseKernelText(std::string_view text) {
  std::vector<std::vector<double>> rows;
  if (!ReadRows(text, rows)) return std::nullopt;
  ConvolveKernel k;
  k.rows = static_cast<std::int32_t>(rows.size());
  for (const auto& row : rows)
    k.columns = std::max(k.columns, static_cast<std::int32_t>(row.size()));
  k.values.assign(static_cast<std::size_t>(k.rows) * static_cast<std::size_t>(k.columns), 0.0);
  std::size_t at = 0;
  double sum = 0.0;
  for (const auto& row : rows)
    for (double v : row) {
      k.values[at++] = v;
      sum += v;
    }
  // The Gaussian preset sums to 1068, so its centre 100 becomes about 0.094. Edge kernels that sum
  // to 0 are divided by 1 and keep their values.
  const double divisor = std::max(1.0, sum);
  for (double& v : k.values) v /= divisor;
  return k;
}

std::string_view ConvolvePresetName(int index) {
  if (index == 0) return "Box blur";
  if (index < 1 || index >= kConvolvePresetCount) return {};
  return IntegerPresets()[index - 1].name;
}

std::string ConvolvePresetText(int index) {
  if (index == 0) {
    char text[256];
    const double n = 1.0 / 9.0;
    // %f prints 0.111111, so the parsed sum is about 0.999999 and the divisor stays 1.
    std::snprintf(text, sizeof text, "%f,%f,%f\r\n%f,%f,%f\r\n%f,%f,%f\r\n", n, n, n, n, n, n, n, n,
                  n);
    return text;
  }
  if (index < 1 || index >= kConvolvePresetCount) return {};
  return IntegerPresetText(IntegerPresets()[index - 1]);
}

std::uint16_t ConvolveFramePixel(std::span<const std::uint16_t> frame, std::int32_t width,
                                 std::int32_t height, std::int32_t x, std::int32_t y,
                                 const ConvolveKernel& kernel) {
  double s = 0.0;
  // The kernel's first value lies on (x, y) and the rest extend right and down, so upper bounds
  // suffice for x, y >= 0. Terms past the edge are dropped without rescaling: edge detection on a
  // flat 1000 gives 50000 inside, but 49000 at the last pixel.
  for (std::int32_t i = 0; i < kernel.rows && y + i < height; ++i)
    for (std::int32_t k = 0; k < kernel.columns && x + k < width; ++k)
      s += kernel.values[static_cast<std::size_t>(i) * kernel.columns + k] *
           frame[static_cast<std::size_t>(y + i) * width + (x + k)];
  // Clamped before the cast, since converting an out-of-range double to an integer is undefined.
  return static_cast<std::uint16_t>(std::clamp(s + kOutputOffset, 0.0, 65535.0));
}

std::vector<std::uint16_t> ConvolveFrame(std::span<const std::uint16_t> frame, std::int32_t width,
                                         std::int32_t height, const ConvolveKernel& kernel) {
  const std::size_t size = static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0);
  std::vector<std::uint16_t> out(size);
  // A frame shorter than width x height gives an all-zero result instead of being read past its
  // end.
  if (frame.size() < size) return out;
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x)
      out[static_cast<std::size_t>(y) * width + x] =
          ConvolveFramePixel(frame, width, height, x, y, kernel);
  return out;
}
