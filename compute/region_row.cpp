// The row loops compare 16-bit counts, which the cheapest vectoriser model of -O2 refuses.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("vect-cost-model=dynamic")
#endif

#include "compute/region_row.h"

#include <algorithm>

namespace {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using i32 = std::int32_t;

constexpr i32 kBox = 2;  // the box reaches 2 pixels out, the rays 9
constexpr i32 kRay = 9;

__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void ColumnMax(
    const u16* __restrict a, const u16* __restrict b, const u16* __restrict c,
    const u16* __restrict d, const u16* __restrict e, u16* __restrict out, i32 n) {
  for (i32 i = 0; i < n; ++i)
    out[i] = std::max(std::max(std::max(a[i], b[i]), std::max(c[i], d[i])), e[i]);
}

// colMax starts 2 columns before the first pixel.
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void BoxPass(
    const u16* __restrict colMax, u16 threshold, u8* __restrict pass, i32 n) {
  for (i32 i = 0; i < n; ++i) {
    const u16 m = std::max(
        std::max(std::max(colMax[i], colMax[i + 1]), std::max(colMax[i + 2], colMax[i + 3])),
        colMax[i + 4]);
    pass[i] = m >= threshold;
  }
}

// pass[i] |= any of row[i - shift], row[i], row[i + shift] is at least the threshold.
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void OrHits(
    const u16* __restrict row, i32 shift, u16 threshold, u8* __restrict pass, i32 n) {
  for (i32 i = 0; i < n; ++i)
    pass[i] |=
        (row[i - shift] >= threshold) | (row[i] >= threshold) | (row[i + shift] >= threshold);
}

// The eight rays past the box: at row offset d the vertical ray and both diagonals, on the
// centre row the horizontal rays.
void RayPass(const ImageRows<const u16>& counts, i32 y, i32 first, i32 n, u16 threshold, u8* pass) {
  for (i32 d = kBox + 1; d <= kRay; ++d) {
    for (const i32 dy : {-d, d}) OrHits(counts.Row(y + dy) + first, d, threshold, pass + first, n);
    OrHits(counts.Row(y) + first, d, threshold, pass + first, n);
  }
}

}  // namespace

namespace stack {

void RegionRow(std::span<const std::uint16_t> counts, std::int32_t w, std::int32_t y,
               std::int32_t first, std::int32_t last, std::int32_t mode, std::int32_t threshold,
               std::span<std::uint16_t> colMax, std::span<std::uint8_t> pass) {
  RegionRow(ImageRows<const u16>{counts.data(), w}, y, first, last, mode, threshold, colMax, pass);
}

void RegionRow(const ImageRows<const std::uint16_t>& counts, std::int32_t y, std::int32_t first,
               std::int32_t last, std::int32_t mode, std::int32_t threshold,
               std::span<std::uint16_t> colMax, std::span<std::uint8_t> pass) {
  if (first > last) return;
  const i32 n = last - first + 1;
  if (mode == 0 || threshold <= 0 || threshold > 65535) {
    const u8 all = mode == 0 || threshold <= 0;
    std::fill(pass.begin() + first, pass.begin() + last + 1, all);
    return;
  }
  const auto t = static_cast<u16>(threshold);
  const i32 from = first - kBox;
  ColumnMax(counts.Row(y - 2) + from, counts.Row(y - 1) + from, counts.Row(y) + from,
            counts.Row(y + 1) + from, counts.Row(y + 2) + from, colMax.data() + from, n + 2 * kBox);
  BoxPass(colMax.data() + from, t, pass.data() + first, n);
  if (mode == 2) RayPass(counts, y, first, n, t, pass.data());
}

}  // namespace stack
