#pragma once
// Building blocks shared by the stacking bodies. Inline: they sit in the per-pixel loops.

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "compute/cpu_scratch.h"
#include "compute/kernel_job.h"
#include "compute/own_rows.h"

namespace stack {

struct Frames {
  const std::uint16_t* base;
  std::int32_t w, h, count;
  std::uint64_t plane;

  Frames(const std::uint16_t* frames, std::int32_t width, std::int32_t height,
         std::int32_t frameCount)
      : base(frames),
        w(width),
        h(height),
        count(frameCount),
        plane(static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height)) {}
  explicit Frames(const KernelJob& job)
      : base(job.Mem<const std::uint16_t>(0)),
        w(job.width),
        h(job.height),
        count(job.frames),
        plane(static_cast<std::uint64_t>(job.width) * static_cast<std::uint64_t>(job.height)) {}
  const std::uint16_t* Row(std::int32_t frame, std::int32_t y) const {
    return base + frame * plane + static_cast<std::uint64_t>(y) * w;
  }
};

// The eight motion arrays starting at argument position first.
struct Motion {
  const std::int32_t *x0, *x1;
  const float *wx0, *wx1;
  const std::int32_t *y0, *y1;
  const float *wy0, *wy1;

  Motion(const std::int32_t* x0s, const std::int32_t* x1s, const float* wx0s, const float* wx1s,
         const std::int32_t* y0s, const std::int32_t* y1s, const float* wy0s, const float* wy1s)
      : x0(x0s), x1(x1s), wx0(wx0s), wx1(wx1s), y0(y0s), y1(y1s), wy0(wy0s), wy1(wy1s) {}
  Motion(const KernelJob& job, int first)
      : x0(job.Mem<const std::int32_t>(first)),
        x1(job.Mem<const std::int32_t>(first + 1)),
        wx0(job.Mem<const float>(first + 2)),
        wx1(job.Mem<const float>(first + 3)),
        y0(job.Mem<const std::int32_t>(first + 4)),
        y1(job.Mem<const std::int32_t>(first + 5)),
        wy0(job.Mem<const float>(first + 6)),
        wy1(job.Mem<const float>(first + 7)) {}
};

// One frame's sampling for the current output row: rows b and b1 of the frame, column offsets
// and the four products of the weights in the order the sample adds them.
struct RowSample {
  const std::uint16_t* r0;
  const std::uint16_t* r1;
  std::int32_t b0, b1;
  std::int32_t dx0, dx1;
  float wA, wB, wC, wD;  // wx1*wy0, wx0*wy0, wx0*wy1, wx1*wy1
  std::int32_t frame;
};

inline bool InnerRow(std::int32_t b, std::int32_t h) {
  return b >= 2 && b <= h - 3;
}
inline bool InnerColumn(std::int32_t a, std::int32_t w) {
  return a >= 2 && a <= w - 3;
}
inline bool InBorder(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  return x <= 10 || x >= w - 11 || y <= 10 || y >= h - 11;
}

// The frames whose sample row for output row y is inner (and that the mask takes, when given).
inline int PrepareRow(const Frames& f, const Motion& m, const std::int32_t* mask, std::int32_t y,
                      std::span<RowSample> out) {
  int n = 0;
  for (std::int32_t k = 0; k < f.count; ++k) {
    if (mask && mask[k] == 0) continue;
    const std::int32_t b = y + m.y0[k];
    if (!InnerRow(b, f.h)) continue;
    const std::int32_t b1 = y + m.y1[k];
    out[n++] = RowSample{f.Row(k, b),
                         f.Row(k, b1),
                         b,
                         b1,
                         m.x0[k],
                         m.x1[k],
                         m.wx1[k] * m.wy0[k],
                         m.wx0[k] * m.wy0[k],
                         m.wx0[k] * m.wy1[k],
                         m.wx1[k] * m.wy1[k],
                         k};
  }
  return n;
}

// The bilinear motion sample of s at column x, from per-position values p(row, column).
template <class P>
inline float Sample(const RowSample& s, std::int32_t x, P p) {
  const std::int32_t a = x + s.dx0, a1 = x + s.dx1;
  return s.wA * p(0, a1) + s.wB * p(0, a) + s.wC * p(1, a) + s.wD * p(1, a1);
}

inline float FrameSample(const RowSample& s, std::int32_t x) {
  return Sample(
      s, x, [&](int row, std::int32_t c) { return static_cast<float>((row ? s.r1 : s.r0)[c]); });
}

inline std::uint16_t Saturate(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 65535.0f) return 65535;
  return static_cast<std::uint16_t>(v);
}

inline std::uint16_t SelectRank(std::uint16_t* values, int n, int rank) {
  std::nth_element(values, values + rank, values + n);
  return values[rank];
}

inline std::uint16_t Median(std::uint16_t* values, int n) {
  return n == 0 ? 0 : SelectRank(values, n, n / 2);
}

// Region test around (x, y) on the count map; callers keep (x, y) out of the 11-pixel border.
inline bool PassesRegion(const std::uint16_t* counts, std::int32_t w, std::int32_t x,
                         std::int32_t y, std::int32_t mode, std::int32_t threshold) {
  if (mode == 0) return true;
  for (int dy = -2; dy <= 2; ++dy) {
    const std::uint16_t* row = counts + static_cast<std::int64_t>(y + dy) * w + x;
    for (int dx = -2; dx <= 2; ++dx)
      if (row[dx] >= threshold) return true;
  }
  if (mode != 2) return false;
  static constexpr int kRays[8][2] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                      {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  for (const auto& ray : kRays)
    for (int d = 0; d <= 9; ++d)
      if (counts[static_cast<std::int64_t>(y + ray[1] * d) * w + x + ray[0] * d] >= threshold)
        return true;
  return false;
}

using ::ForOwnRows;

}  // namespace stack
