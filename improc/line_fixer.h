#pragma once
// Removes defective rows or columns of a 16-bit image: long runs of pixels that stand out
// across the line are replaced by sky-like noise.

#include <cstdint>
#include <span>

#include "improc/line_fixer_settings.h"

constexpr int kLineFixHorizontal = 0;  // defective rows
constexpr int kLineFixVertical = 1;    // defective columns

// The fixed image ends up in both image and result (each width x height).
void FixLines(const LineFixerSettings& settings, std::span<std::uint16_t> image,
              std::span<std::uint16_t> result, int width, int height, int direction);

// Rows first when settings fix rows, then columns of the row-fixed image when they fix columns;
// image holds the result, scratch (width x height) is overwritten.
void FixRowsThenColumns(const LineFixerSettings& settings, std::span<std::uint16_t> image,
                        std::span<std::uint16_t> scratch, int width, int height);

// 1 when the pixel stands out from the 7 pixels on each side across the line; acrossVertical
// compares with the pixels above and below (horizontal lines).
int IsLineDeviant(const LineFixerSettings& settings, std::span<const std::uint16_t> image,
                  int width, int height, bool acrossVertical, int x, int y);
