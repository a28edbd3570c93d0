#include "compute/filter_kernels.h"

#include <algorithm>
#include <cstdint>

#include "compute/own_rows.h"

namespace {

using u16 = std::uint16_t;
using i32 = std::int32_t;
using i64 = std::int64_t;

u16 SaturateFloat(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 65535.0f) return 65535;
  return static_cast<u16>(v);
}

// Row pass over src (width x height) into out, taps 2r + 1 wide; taps off the image are dropped.
void RowPass(const KernelJob& job, const u16* src, u16* out, i32 w, i32 h, i32 r,
             const float* taps) {
  ForOwnRows(job, h, [&](i32 y) {
    const u16* in = src + static_cast<i64>(y) * w;
    u16* dst = out + static_cast<i64>(y) * w;
    for (i32 x = 0; x < w; ++x) {
      float sum = 0.0f;
      const i32 last = std::min(w - 1, x + r);
      for (i32 l = std::max(0, x - r); l <= last; ++l)
        sum += static_cast<float>(in[l]) * taps[r + l - x];
      dst[x] = SaturateFloat(sum);
    }
  });
}

}  // namespace

void DownsampleRow(const KernelJob& job) {
  const i32 w = job.Int(3), h = job.Int(4);
  const auto* frames = job.Mem<const u16>(0);
  const i64 plane = static_cast<i64>(w) * h;
  RowPass(job, frames + job.Int(2) * plane, job.Mem<u16>(1), w, h, job.Int(6),
          job.Mem<const float>(7));
}

// An empty input argument filters nothing.
void DownsampleRow2(const KernelJob& job) {
  const auto* in = job.Mem<const u16>(0);
  if (!in) return;
  RowPass(job, in, job.Mem<u16>(1), job.Int(2), job.Int(3), job.Int(5), job.Mem<const float>(6));
}

void DownsampleCol(const KernelJob& job) {
  const i32 w = job.Int(2), h = job.Int(3), r = job.Int(5);
  const auto* in = job.Mem<const u16>(0);
  auto* out = job.Mem<u16>(1);
  const auto* taps = job.Mem<const float>(6);
  ForOwnRows(job, h, [&](i32 y) {
    const i32 first = std::max(0, y - r), last = std::min(h - 1, y + r);
    for (i32 x = 0; x < w; ++x) {
      float sum = 0.0f;
      for (i32 l = first; l <= last; ++l)
        sum += static_cast<float>(in[static_cast<i64>(l) * w + x]) * taps[r + l - y];
      out[static_cast<i64>(y) * w + x] = SaturateFloat(sum);
    }
  });
}

// Excess of frame f over the median in units of spread x factor; large quotients saturate.
void StreakImg1(const KernelJob& job) {
  const i32 w = job.width;
  const i64 plane = static_cast<i64>(w) * job.height;
  const u16* frame = job.Mem<const u16>(0) + job.Int(6) * plane;
  auto* out = job.Mem<u16>(1);
  const auto* median = job.Mem<const u16>(2);
  const auto* spread = job.Mem<const u16>(3);
  const float factor = job.Float(7);
  ForOwnRows(job, job.height, [&](i32 y) {
    for (i64 i = static_cast<i64>(y) * w, end = i + w; i < end; ++i) {
      const i32 d = frame[i] >= median[i] ? i32{frame[i]} - i32{median[i]} : 0;
      const float q = static_cast<float>(spread[i]) * factor;
      out[i] = q > 0.0f ? SaturateFloat(static_cast<float>(d) / q) : static_cast<u16>(d);
    }
  });
}

// Sum of the non-zero cells of the 7 x 7 window where at least three stand out, saturated.
void StreakImg2(const KernelJob& job) {
  const i32 w = job.width, h = job.height;
  auto* out = job.Mem<u16>(1);
  const auto* streak = job.Mem<const u16>(2);
  ForOwnRows(job, h, [&](i32 y) {
    const i32 y0 = std::max(0, y - 3), y1 = std::min(h - 1, y + 3);
    for (i32 x = 0; x < w; ++x) {
      const i32 x0 = std::max(0, x - 3), x1 = std::min(w - 1, x + 3);
      i32 n = 0, s = 0;
      for (i32 b = y0; b <= y1; ++b)
        for (i32 a = x0; a <= x1; ++a) {
          const u16 v = streak[static_cast<i64>(b) * w + a];
          if (v != 0) ++n, s += v;
        }
      out[static_cast<i64>(y) * w + x] = n < 3 ? 0 : static_cast<u16>(std::min(s, 65535));
    }
  });
}
