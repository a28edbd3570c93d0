// The row loops compare 16-bit pixels, which the cheapest vectoriser model of -O2 refuses.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("vect-cost-model=dynamic")
#endif

#include "compute/detector_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "compute/cpu_scratch.h"
#include "compute/next_set_byte.h"
#include "compute/own_rows.h"

namespace {

using u16 = std::uint16_t;
using i32 = std::int32_t;

constexpr i32 kEdge = 20;

struct Image {
  const u16* pixels;
  i32 w;
  i32 mask = -1;  // rows held as a ring, or whole
  const u16* Row(i32 y) const { return pixels + static_cast<std::int64_t>(y & mask) * w; }
  i32 operator()(i32 x, i32 y) const { return Row(y)[x]; }
};

// marks[i] = 1 where mid[i] is at least least and tops its 3 x 3 block.
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void MarkPeaks(
    const u16* __restrict up, const u16* __restrict mid, const u16* __restrict down, u16 least,
    i32 n, std::uint8_t* __restrict marks) {
  for (i32 i = 0; i < n; ++i) {
    const u16 v = mid[i];
    marks[i] = (v >= least) & (mid[i - 1] <= v) & (mid[i + 1] <= v) & (up[i - 1] <= v) &
               (up[i] <= v) & (up[i + 1] <= v) & (down[i - 1] <= v) & (down[i] <= v) &
               (down[i + 1] <= v);
  }
}

// Marks the centres of row y that are at least t and top their 3 x 3 block, as every detector
// needs; false when the row has none that can be.
bool MarkRowPeaks(const Image& a, i32 y, i32 t, std::uint8_t* marks) {
  if (t > 65535) return false;
  const auto least = static_cast<u16>(std::max(t, 0));
  const u16* up = a.Row(y - 1);
  const u16* mid = a.Row(y);
  const u16* down = a.Row(y + 1);
  const i32 n = a.w - 2 * kEdge;
  if (n > 0) MarkPeaks(up + kEdge, mid + kEdge, down + kEdge, least, n, marks + kEdge);
  return true;
}

// The centres of each shared row y, away from the edges, that are at least t and top their
// 3 x 3 block.
template <class Candidate>
void ForOwnCentres(const KernelJob& job, const Image& a, i32 h, i32 t, Candidate candidate) {
  Scratch<std::uint8_t, 8192> marks(static_cast<std::size_t>(std::max(a.w, 0)));
  ForOwnRows(job, h, [&](i32 y) {
    if (y < kEdge || y > h - 1 - kEdge || !MarkRowPeaks(a, y, t, marks.data())) return;
    for (i32 x = kEdge; x <= a.w - 1 - kEdge; ++x)
      if (marks[x]) candidate(x, y);
  });
}

constexpr i32 kColumnAbove = 9;
constexpr i32 kColumnBelow = 7;
constexpr i32 kColumnRows = kColumnAbove + kColumnBelow + 1;
constexpr i32 kBlockHalf = 5;

// rows[r] is row y - 9 + r from column x0 - 5 on, mid row y from x0; marks[i] of centre x0 + i
// is cleared unless mid[i] tops its column in rows y - 9 .. y + 7 and its 11 x 11 block.
// column and block hold n + 10 values.
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void KeepTops(
    const u16* const* rows, const u16* __restrict mid, i32 n, u16* __restrict column,
    u16* __restrict block, std::uint8_t* __restrict marks) {
  const i32 m = n + 2 * kBlockHalf;
  const i32 firstBlockRow = kColumnAbove - kBlockHalf;
  for (i32 i = 0; i < m; ++i) block[i] = rows[firstBlockRow][i];
  for (i32 r = firstBlockRow + 1; r <= kColumnAbove + kBlockHalf; ++r) {
    const u16* __restrict row = rows[r];
    for (i32 i = 0; i < m; ++i) block[i] = std::max(block[i], row[i]);
  }
  for (i32 i = 0; i < m; ++i) column[i] = block[i];
  for (i32 r = 0; r < kColumnRows; ++r) {
    if (r >= firstBlockRow && r <= kColumnAbove + kBlockHalf) continue;  // in the block
    const u16* __restrict row = rows[r];
    for (i32 i = 0; i < m; ++i) column[i] = std::max(column[i], row[i]);
  }
  for (i32 i = 0; i < n; ++i) {
    u16 around = block[i];
    for (i32 k = 1; k <= 2 * kBlockHalf; ++k) around = std::max(around, block[i + k]);
    marks[i] &= (column[i + kBlockHalf] <= mid[i]) & (around <= mid[i]);
  }
}

// Clears the marks of row y whose centre some value of its column, in rows y - 9 .. y + 7, or
// of its 11 x 11 block exceeds.
void KeepRowTops(const Image& a, i32 y, std::uint8_t* marks, u16* column, u16* block) {
  const u16* rows[kColumnRows];
  for (i32 dy = -kColumnAbove; dy <= kColumnBelow; ++dy)
    rows[dy + kColumnAbove] = a.Row(y + dy) + kEdge - kBlockHalf;
  const i32 n = a.w - 2 * kEdge;
  if (n > 0) KeepTops(rows, a.Row(y) + kEdge, n, column, block, marks + kEdge);
}

// The centres of ForOwnCentres that also top their column and their block.
template <class Candidate>
void ForOwnTops(const KernelJob& job, const Image& a, i32 h, i32 t, Candidate candidate) {
  const auto w = static_cast<std::size_t>(std::max(a.w, 0));
  Scratch<std::uint8_t, 8192> marks(w);
  Scratch<u16, 8192> column(w), block(w);
  const i32 last = a.w - 1 - kEdge;
  ForOwnRows(job, h, [&](i32 y) {
    if (y < kEdge || y > h - 1 - kEdge || !MarkRowPeaks(a, y, t, marks.data())) return;
    KeepRowTops(a, y, marks.data(), column.data(), block.data());
    for (i32 x = NextSetByte(marks.data(), kEdge, last); x <= last;
         x = NextSetByte(marks.data(), x + 1, last))
      candidate(x, y);
  });
}

// Centre at least t and no value of rows y - 9 .. y + 7 above it; cm is the column maximum.
bool PassesColumn(const Image& a, i32 x, i32 y, i32 t, i32& cm) {
  const i32 v = a(x, y);
  if (v < t) return false;
  cm = t;
  for (i32 dy = -9; dy <= 7; ++dy) {
    const i32 u = a(x, y + dy);
    if (u > v) return false;
    cm = std::max(cm, u);
  }
  return true;
}

bool PassesSlopes(const Image& a, i32 x, i32 y) {
  static constexpr i32 kDirections[8][2] = {{0, -1},  {0, 1}, {-1, 0}, {1, 0},
                                            {-1, -1}, {1, 1}, {-1, 1}, {1, -1}};
  for (const auto& d : kDirections)
    if (!(a(x + 2 * d[0], y + 2 * d[1]) < a(x + d[0], y + d[1]))) return false;
  return true;
}

bool PassesBlock(const Image& a, i32 x, i32 y, i32 cm) {
  const i32 v = a(x, y);
  if (cm > v) return false;
  for (i32 dy = -5; dy <= 5; ++dy) {
    i32 mb = cm;
    for (i32 dx = -5; dx <= 5; ++dx) mb = std::max(mb, a(x + dx, y + dy));
    if (mb > v) return false;
  }
  return true;
}

// At least 2 of the nine values above E / 2, 4 above 3E / 8 and 7 above E / 6.
bool PassesShape(const i32 (&e)[9], i32 peak) {
  const i32 half = peak / 2;
  const i32 q = static_cast<i32>(peak * 0.375);
  const i32 sixth = peak / 6;
  int overHalf = 0, overQ = 0, overSixth = 0;
  for (i32 u : e) {
    overHalf += u > half;
    overQ += u > q;
    overSixth += u > sixth;
  }
  return overHalf >= 2 && overQ >= 4 && overSixth >= 7;
}

i32 Excess(i32 u, float background) {
  const float value = static_cast<float>(u);
  return background <= value ? static_cast<i32>(value - background) : 0;
}

// The background truncated; a value past the pixel range (or not a number) is held at its edge.
i32 Threshold(float background) {
  if (!(background > -65536.0f)) return -65536;
  if (background > 65536.0f) return 65536;
  return static_cast<i32>(background);
}

void Block3(const Image& a, i32 x, i32 y, i32 (&e)[9]) {
  int n = 0;
  for (i32 dy = -1; dy <= 1; ++dy)
    for (i32 dx = -1; dx <= 1; ++dx) e[n++] = a(x + dx, y + dy);
}

u16 SaturatedSum(const i32 (&e)[9]) {
  i32 sum = 0;
  for (i32 u : e) sum += u;
  return static_cast<u16>(std::min<i32>(sum, 65535));
}

// Ops 15 and 16; mode 0 with slopes and shape, 1 with neither, 2 with slopes only.
void StarBody(const KernelJob& job, std::uint16_t mode) {
  const i32 w = job.Int(3), h = job.Int(4);
  const Image a{job.Mem<const u16>(0), w};
  u16* out = job.Mem<u16>(1);
  const float background = job.Float(2);
  const i32 t = Threshold(background);
  ForOwnTops(job, a, h, t, [&](i32 x, i32 y) {
    if (mode != 1 && !PassesSlopes(a, x, y)) return;
    i32 e[9];
    Block3(a, x, y, e);
    for (i32& u : e) u = Excess(u, background);
    if (mode == 0 && !PassesShape(e, Excess(a(x, y), background))) return;
    out[static_cast<std::int64_t>(y) * w + x] = SaturatedSum(e);
  });
}

// Among the n values at(0) .. at(n - 1), the middle of the first and last at least level.
template <class At>
i32 PlateauMiddle(At at, i32 n, i32 level) {
  i32 first = -1, last = -1;
  for (i32 i = 0; i < n; ++i) {
    if (at(i) < level) continue;
    if (first < 0) first = i;
    last = i;
  }
  return (first + last) / 2;
}

// Op 14's value at centre (x, y), or false where it has no detection.
bool AbvDetection(const Image& a, const Image& counts, i32 x, i32 y, i32 t, i32 minimumCount,
                  u16& value) {
  i32 cm = 0;
  if (!PassesColumn(a, x, y, t, cm)) return false;
  if (counts(x, y) < minimumCount) return false;
  if (!PassesSlopes(a, x, y)) return false;
  if (!PassesBlock(a, x, y, cm)) return false;
  i32 e[9];
  Block3(a, x, y, e);
  if (!PassesShape(e, a(x, y))) return false;
  value = SaturatedSum(e);
  return true;
}

}  // namespace

void DetectorAbv(const KernelJob& job) {
  const i32 w = job.width, h = job.height;
  const Image a{job.Mem<const u16>(0), w};
  const Image counts{job.Mem<const u16>(1), w};
  u16* out = job.Mem<u16>(2);
  const i32 t = job.Short(5);
  const i32 minimumCount = job.frames / 2;
  ForOwnCentres(job, a, h, t, [&](i32 x, i32 y) {
    u16 value = 0;
    if (AbvDetection(a, counts, x, y, t, minimumCount, value))
      out[static_cast<std::int64_t>(y) * w + x] = value;
  });
}

std::int32_t DetectorAbvRow(const AbvDetectorRows& in, std::int32_t y,
                            std::span<std::uint8_t> marks, std::span<DetectorHit> hits) {
  const Image a{in.above.data, in.above.w, in.above.mask};
  const Image counts{in.counts.data, in.counts.w, in.counts.mask};
  if (y < kEdge || y > in.height - 1 - kEdge || !MarkRowPeaks(a, y, in.threshold, marks.data()))
    return 0;
  std::int32_t n = 0;
  const i32 last = a.w - 1 - kEdge;
  for (i32 x = NextSetByte(marks.data(), kEdge, last); x <= last;
       x = NextSetByte(marks.data(), x + 1, last)) {
    u16 value = 0;
    if (AbvDetection(a, counts, x, y, in.threshold, in.minimumCount, value))
      hits[n++] = DetectorHit{x, value};
  }
  return n;
}

void DetectorStarExtractor(const KernelJob& job) {
  StarBody(job, job.Short(5));
}

void DetectorAlignExtractor(const KernelJob& job) {
  StarBody(job, 2);
}

void DetectorSaturated(const KernelJob& job) {
  const i32 w = job.Int(2), h = job.Int(3);
  const Image a{job.Mem<const u16>(0), w};
  u16* out = job.Mem<u16>(1);
  const i32 g = job.Int(5);
  ForOwnCentres(job, a, h, g, [&](i32 x, i32 y) {
    i32 cm = 0;
    if (!PassesColumn(a, x, y, g, cm)) return;
    // The column maximum equals the centre here, so the plateau holds the values at least cm.
    if (PlateauMiddle([&](i32 i) { return a(x, y - 9 + i); }, 17, cm) != 9) return;
    if (PlateauMiddle([&](i32 i) { return a(x - 8 + i, y); }, 17, cm) != 8) return;
    if (!PassesBlock(a, x, y, cm)) return;
    i32 s = 0;
    for (i32 dy = -4; dy <= 4; ++dy)
      for (i32 dx = -4; dx <= 4; ++dx) s += a(x + dx, y + dy) - g;
    u16 value = 0;
    if (s >= 2) {
      const float level = 10000.0f * std::log10(static_cast<float>(s));
      value = level >= 65535.0f ? 65535 : static_cast<u16>(level);
    }
    out[static_cast<std::int64_t>(y) * w + x] = value;
  });
}
