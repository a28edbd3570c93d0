// The row loop widens 16-bit pixels, which the cheapest vectoriser model of -O2 refuses.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("vect-cost-model=dynamic")
#endif

#include "compute/quotient_rows.h"

#include <algorithm>

namespace {

using u16 = std::uint16_t;
using i32 = std::int32_t;

// Room before the row and past its end, for a block that reads a few columns outside.
constexpr i32 kBefore = 16, kPad = 48;

__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void MakeQuotients(
    const u16* __restrict r, const u16* __restrict m, const u16* __restrict s, i32 n,
    float* __restrict q) {
  for (i32 i = 0; i < n; ++i)
    q[i] = static_cast<float>(static_cast<i32>(r[i]) - static_cast<i32>(m[i])) /
           static_cast<float>(s[i]);
}

}  // namespace

QuotientRows::QuotientRows(i32 frames, i32 w)
    : frames_(frames),
      w_(w),
      stride_((w + kBefore + kPad + 15) / 16 * 16),
      rows_(static_cast<std::size_t>(frames) * kRing * stride_, 0.0f),
      tags_(static_cast<std::size_t>(frames) * kRing, -1) {}

void QuotientRows::Reset(const u16* median, const u16* spread) {
  median_ = median;
  spread_ = spread;
  std::fill(tags_.begin(), tags_.end(), -1);
}

const float* QuotientRows::Row(i32 k, const u16* r, i32 b) {
  const std::size_t slot = static_cast<std::size_t>(k) * kRing + (b & (kRing - 1));
  float* out = rows_.data() + slot * stride_ + kBefore;
  if (tags_[slot] != b) {
    Make(r, b, out);
    tags_[slot] = b;
  }
  return out;
}

void QuotientRows::Make(const u16* r, i32 b, float* out) const {
  const std::size_t at = static_cast<std::size_t>(b) * w_;
  MakeQuotients(r, median_ + at, spread_ + at, w_, out);
}
