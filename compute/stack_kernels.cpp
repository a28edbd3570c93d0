// The row loops widen 16-bit pixels, which the cheapest vectoriser model of -O2 refuses.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("vect-cost-model=dynamic")
// Sums keep their single-precision steps, as in the device kernels.
#pragma GCC optimize("fp-contract=off")
#endif

#include "compute/stack_kernels.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "compute/abv_spread_motion_rows.h"
#include "compute/region_row.h"
#include "compute/stack_common.h"

using namespace stack;

namespace {

using u16 = std::uint16_t;
using i32 = std::int32_t;

// Ops 0 and 1 run frame by frame over a row of counters, which keeps each pixel's frame order
// and lets the row loops below vectorise; the clones pick the widest unit the processor has.
// Per frame: +1 when the test holds, -1 (not below 0) where the reference is 0.
inline i32 Counted(i32 counter, i32 reference, bool passes) {
  // The floor at 0 makes frame order count: a zero reference followed by a pass ends at 1, a pass
  // followed by a zero reference at 0.
  return reference == 0 ? std::max(counter - 1, 0) : counter + (passes ? 1 : 0);
}

// A reference above saturation leaves the counter as it is. With reference 100 and delta 20, a
// pixel of 120 adds one and 119 does not.
__attribute__((target_clones("avx2", "default"))) void CountRow(i32* counter, const u16* v,
                                                                const u16* g, i32 n, i32 saturation,
                                                                i32 delta) {
  for (i32 x = 0; x < n; ++x) {
    const i32 ref = g[x];
    counter[x] = Counted(counter[x], ref, ref <= saturation && i32{v[x]} >= ref + delta);
  }
}

// The test compares the excess over the reference in percent of the spread: pixel 150, reference
// 100 and spread 25 give 200, which passes a threshold of 200.
__attribute__((target_clones("avx2", "default"))) void CountSpreadRow(i32* counter, const u16* v,
                                                                      const u16* g, const u16* s,
                                                                      i32 n, float threshold) {
  for (i32 x = 0; x < n; ++x) {
    const i32 ref = g[x];
    const float z = static_cast<float>(i32{v[x]} - ref) / static_cast<float>(s[x]) * 100.0f;
    // Written as a negated comparison, the test lets a NaN from 0 / 0 pass; z >= threshold would
    // reject it.
    counter[x] = Counted(counter[x], ref, !(threshold > z));
  }
}

// row(counter, v, g, at, n): the frame's pixels v, the reference g and the buffer index at of
// the first of n output columns whose sample column is inner.
template <class Row>
void CountBody(const KernelJob& job, int refArg, int outArg, int motionArg, Row row) {
  const Frames f(job);
  const Motion m(job, motionArg);
  const u16* ref = job.Mem<const u16>(refArg);
  u16* out = job.Mem<u16>(outArg);
  std::vector<RowSample> rows(f.count);
  std::vector<i32> counter(f.w);
  ForOwnRows(job, [&](i32 y) {
    // Without a mask every frame takes part, as long as its sample row is inner.
    const int n = PrepareRow(f, m, nullptr, y, rows);
    // The counters are reused from row to row, so they start again at 0 here.
    std::fill(counter.begin(), counter.end(), 0);
    for (int i = 0; i < n; ++i) {
      const i32 dx = rows[i].dx0;
      // These bounds solve 2 <= x + dx <= w - 3 for x and clip it to the row, so the row loops
      // need no column test. For w = 100 and dx = 3, x runs from 0 to 94, the last sample column
      // being 97.
      const i32 first = std::max(0, 2 - dx), last = std::min(f.w - 1, f.w - 3 - dx);
      if (first > last) continue;
      // The reference is read where the frame is sampled, not at the output pixel, so the index
      // uses the frame's row b0 and the shifted column.
      const std::int64_t at = static_cast<std::int64_t>(rows[i].b0) * f.w + first + dx;
      row(counter.data() + first, rows[i].r0 + first + dx, ref + at, at, last - first + 1);
    }
    u16* o = out + static_cast<std::int64_t>(y) * f.w;
    // The cap comes before the narrowing, which would otherwise wrap a count above 65535.
    for (i32 x = 0; x < f.w; ++x) o[x] = static_cast<u16>(std::min<i32>(counter[x], 65535));
  });
}

// The median motion stacks of ops 3 and 4: border, region test, then the median of value(s, x)
// over the frames whose raw value at the sample position is above 1.
template <class Value>
void MedianMotionBody(const KernelJob& job, int outArg, int countArg, int maskArg, int motionArg,
                      int regionArg, Value value) {
  const Frames f(job);
  const Motion m(job, motionArg);
  u16* out = job.Mem<u16>(outArg);
  const u16* counts = job.Mem<const u16>(countArg);
  const i32* mask = job.Mem<const i32>(maskArg);
  const i32 region = job.Int(regionArg);
  const i32 threshold = f.count / 2;
  Scratch<RowSample, 128> rows(f.count);
  Scratch<u16, 256> scratch(f.count);
  Scratch<u16, 8192> colMax(f.w);
  Scratch<std::uint8_t, 8192> pass(f.w);
  // The same 11-pixel border as InBorder, as column limits. A row narrower than 23 pixels has
  // first > last and stays 0.
  const i32 first = 11, last = f.w - 12;
  const auto plane = static_cast<std::size_t>(f.plane);
  ForOwnRows(job, [&](i32 y) {
    u16* o = out + static_cast<std::int64_t>(y) * f.w;
    // Zeroing the whole row first gives the border and the pixels that fail the region test their
    // value, as the loop below skips them.
    std::fill(o, o + f.w, u16{0});
    if (y <= 10 || y >= f.h - 11 || first > last) return;
    RegionRow({counts, plane}, f.w, y, first, last, region, threshold, colMax.first(f.w),
              pass.first(f.w));
    const int n = PrepareRow(f, m, mask, y, rows.first(f.count));
    for (i32 x = first; x <= last; ++x) {
      if (!pass[x]) continue;
      int taken = 0;
      for (int i = 0; i < n; ++i) {
        const i32 a = x + rows[i].dx0;
        // The raw pixel at the whole-pixel offset decides whether the frame takes part. The value
        // computed afterwards may still be 0, and then it counts in the median.
        if (!InnerColumn(a, f.w) || rows[i].r0[a] <= 1) continue;
        scratch[taken++] = value(rows[i], x, a);
      }
      // With no frame taken the median is 0. For an even number it is the upper middle one: of
      // four values, the third smallest.
      o[x] = Median(scratch.data(), taken);
    }
  });
}

// The zero-motion order statistics (ops 2 and 10): values above 1 at (x, y), reduced by pick.
template <class Pick>
void ZeroOrderBody(const KernelJob& job, const i32* mask, Pick pick) {
  const Frames f(job);
  u16* out = job.Mem<u16>(1);
  // Collecting the row pointers of the accepted frames once per row keeps the mask test out of the
  // pixel loop.
  std::vector<const u16*> rows(f.count);
  std::vector<u16> scratch(f.count);
  ForOwnRows(job, [&](i32 y) {
    int n = 0;
    for (i32 k = 0; k < f.count; ++k)
      if (!mask || mask[k] != 0) rows[n++] = f.Row(k, y);
    u16* o = out + static_cast<std::int64_t>(y) * f.w;
    for (i32 x = 0; x < f.w; ++x) {
      int taken = 0;
      for (int i = 0; i < n; ++i) {
        const u16 v = rows[i][x];
        if (v > 1) scratch[taken++] = v;
      }
      // pick may reorder scratch, which is refilled for each pixel, and must cope with taken = 0:
      // Median then gives 0 and Spread gives 1.
      o[x] = pick(scratch.data(), taken);
    }
  });
}

// The distance between the quartile ranks, at least 1. For n = 8 it is rank 6 minus rank 2. The
// upper rank must be selected first, because the second call searches just the r3 values to its
// left; from n = 2 on that part is not empty.
u16 Spread(u16* values, int n) {
  if (n < 2) return 1;
  const int r1 = static_cast<int>(n * 0.25), r3 = static_cast<int>(n * 0.75);
  const int q3 = SelectRank(values, n, r3);
  const int q1 = SelectRank(values, r3, r1);  // ranks below r3 now sit left of it
  return static_cast<u16>(std::max(q3 - q1, 1));
}

}  // namespace

void StackCount(const KernelJob& job) {
  const i32 saturation = job.Short(13);
  const i32 delta = job.Short(14);
  CountBody(job, 1, 2, 3, [&](i32* c, const u16* v, const u16* g, std::int64_t, i32 n) {
    CountRow(c, v, g, n, saturation, delta);
  });
}

void StackCountSpread(const KernelJob& job) {
  const u16* spread = job.Mem<const u16>(2);
  const float threshold = static_cast<float>(job.Short(14));
  CountBody(job, 1, 3, 4, [&](i32* c, const u16* v, const u16* g, std::int64_t at, i32 n) {
    // at carries the sample position over to the spread map, so pixel, reference and spread all
    // belong to the same place.
    CountSpreadRow(c, v, g, spread + at, n, threshold);
  });
}

void StackMedianZero(const KernelJob& job) {
  ZeroOrderBody(job, job.Mem<const i32>(2), [](u16* v, int n) { return Median(v, n); });
}

void StackMedianMotion(const KernelJob& job) {
  MedianMotionBody(job, 1, 2, 3, 4, 14,
                   [](const RowSample& s, i32 x, i32) { return Saturate(FrameSample(s, x)); });
}

// Takes the median of the samples' excess over the median image, with the motion arrays at
// arguments 5 to 12.
void StackMedianAbv(const KernelJob& job) {
  const u16* median = job.Mem<const u16>(1);
  const i32 w = job.width;
  const u16 saturation = job.Short(16);
  const bool flag = job.Short(17) != 0;
  MedianMotionBody(job, 2, 3, 4, 5, 15, [&](const RowSample& s, i32 x, i32 a) -> u16 {
    // A sample over a too bright median pixel enters as 0 rather than being left out, so it pulls
    // the result down: 0, 0 and 5 give 0.
    if (flag && median[static_cast<std::int64_t>(s.b0) * w + a] > saturation) return 0;
    // The median is subtracted at each of the four positions before weighting, and the differences
    // stay signed so that they can cancel. Just the weighted sum is clipped at 0 and cut to a
    // whole number: with equal weights, differences of 30, 0, 0 and 0 give 7.5, stored as 7.
    return Saturate(Sample(s, x, [&](int row, i32 c) {
      const std::int64_t at = static_cast<std::int64_t>(row ? s.b1 : s.b0) * w + c;
      return static_cast<float>(static_cast<i32>((row ? s.r1 : s.r0)[c]) -
                                static_cast<i32>(median[at]));
    }));
  });
}

void StackMedianAbvSpread(const KernelJob& job) {
  const AbvSpreadInput in{Frames(job), job.Mem<const u16>(1), job.Mem<const u16>(2),
                          job.Mem<const i32>(5), job.Int(16)};
  // The row worker is built once per call and reused for each row that ForOwnRows hands over.
  AbvSpreadMotionRows rows(in, Motion(job, 6), job.Mem<const u16>(4), job.Mem<u16>(3));
  ForOwnRows(job, [&](i32 y) { rows.Row(y); });
}

void StackMaxZero(const KernelJob& job) {
  const Frames f(job);
  u16* out = job.Mem<u16>(1);
  const i32* mask = job.Mem<const i32>(2);
  ForOwnRows(job, [&](i32 y) {
    u16* o = out + static_cast<std::int64_t>(y) * f.w;
    // The maximum builds up in the output row itself, so it must start at 0; this is also the
    // result when the mask takes no frame.
    std::fill(o, o + f.w, u16{0});
    for (i32 k = 0; k < f.count; ++k) {
      if (mask[k] == 0) continue;
      const u16* r = f.Row(k, y);
      for (i32 x = 0; x < f.w; ++x) o[x] = std::max(o[x], r[x]);
    }
  });
}

// Moves the frames by whole pixels, without weights, and accepts samples up to the frame's edges,
// unlike the bodies that go through PrepareRow. The mask is not consulted.
void StackMaxMotion(const KernelJob& job) {
  const Frames f(job);
  u16* out = job.Mem<u16>(1);
  const i32* x0 = job.Mem<const i32>(3);
  const i32* y0 = job.Mem<const i32>(7);
  ForOwnRows(job, [&](i32 y) {
    u16* o = out + static_cast<std::int64_t>(y) * f.w;
    std::fill(o, o + f.w, u16{0});
    for (i32 k = 0; k < f.count; ++k) {
      // Widened to 64 bits before adding, so that a large offset cannot overflow ahead of the
      // range test.
      const std::int64_t b = static_cast<std::int64_t>(y) + y0[k];
      if (b < 0 || b >= f.h) continue;
      const std::int64_t dx = x0[k];
      const u16* r = f.Row(k, static_cast<i32>(b));
      // The columns for which x + dx lies inside the frame. For w = 100, dx = 3 gives 0 to 96 and
      // dx = -3 gives 3 to 99; a shift of w or more either way makes from equal to, and the loop
      // does nothing.
      const i32 from = static_cast<i32>(std::clamp<std::int64_t>(-dx, 0, f.w));
      const i32 to = static_cast<i32>(std::clamp<std::int64_t>(f.w - dx, 0, f.w));
      for (i32 x = from; x < to; ++x) o[x] = std::max(o[x], r[x + dx]);
    }
  });
}

void StackAvgZero(const KernelJob& job) {
  const Frames f(job);
  u16* out = job.Mem<u16>(1);
  const i32* mask = job.Mem<const i32>(2);
  std::vector<std::uint32_t> sum(f.w), count(f.w);
  ForOwnRows(job, [&](i32 y) {
    std::fill(sum.begin(), sum.end(), 0u);
    std::fill(count.begin(), count.end(), 0u);
    for (i32 k = 0; k < f.count; ++k) {
      if (mask[k] == 0) continue;
      const u16* r = f.Row(k, y);
      for (i32 x = 0; x < f.w; ++x) {
        // Multiplying by 0 or 1 in place of a branch keeps the loop simple to vectorise. The
        // 32-bit sum has room for 65537 frames of full-scale pixels.
        const std::uint32_t take = r[x] > 1;
        sum[x] += r[x] * take;
        count[x] += take;
      }
    }
    u16* o = out + static_cast<std::int64_t>(y) * f.w;
    // The division rounds down, so 10 and 13 average to 11. A pixel without values above 1 becomes
    // 0.
    for (i32 x = 0; x < f.w; ++x) o[x] = count[x] ? static_cast<u16>(sum[x] / count[x]) : 0;
  });
}

void StackAvgMotion(const KernelJob& job) {
  const Frames f(job);
  const Motion m(job, 4);
  u16* out = job.Mem<u16>(1);
  const u16* counts = job.Mem<const u16>(2);
  const i32* mask = job.Mem<const i32>(3);
  const i32 region = job.Int(14);
  const i32 threshold = f.count / 2;
  std::vector<RowSample> rows(f.count);
  ForOwnRows(job, [&](i32 y) {
    u16* o = out + static_cast<std::int64_t>(y) * f.w;
    const int n = PrepareRow(f, m, mask, y, rows);
    for (i32 x = 0; x < f.w; ++x) {
      // The border test has to come first: PassesRegion reads up to nine pixels away from (x, y)
      // without checking the image limits.
      if (InBorder(x, y, f.w, f.h) || !PassesRegion(counts, f.w, x, y, region, threshold)) {
        o[x] = 0;
        continue;
      }
      std::uint32_t s = 0, taken = 0;
      for (int i = 0; i < n; ++i) {
        const i32 a = x + rows[i].dx0;
        if (!InnerColumn(a, f.w) || rows[i].r0[a] <= 1) continue;
        // Negative samples are clipped one by one, before they could lower the sum, yet the frame
        // still counts in the divisor.
        const float v = std::max(FrameSample(rows[i], x), 0.0f);
        // The sum is cut to a whole number after each frame: two samples of 10.6 give 10, then 20,
        // and so an average of 10.
        s = static_cast<std::uint32_t>(static_cast<float>(s) + v);
        ++taken;
      }
      o[x] = taken ? static_cast<u16>(std::min<std::uint32_t>(s / taken, 65535)) : 0;
    }
  });
}

void StackSpreadZero(const KernelJob& job) {
  // No mask is passed, so all frames contribute. A pixel with fewer than two values above 1 gets
  // 1.
  ZeroOrderBody(job, nullptr, Spread);
}

void StackSpread9Zero(const KernelJob& job) {
  const Frames f(job);
  u16* out = job.Mem<u16>(1);
  // Each frame can add two values, the lowest and highest of its 3 x 3 neighbourhood.
  std::vector<u16> scratch(2 * static_cast<std::size_t>(f.count));
  ForOwnRows(job, [&](i32 y) {
    u16* o = out + static_cast<std::int64_t>(y) * f.w;
    // The outermost rows and columns lack a full neighbourhood and get 1, the smallest value
    // Spread returns.
    if (y == 0 || y >= f.h - 1) {
      std::fill(o, o + f.w, u16{1});
      return;
    }
    o[0] = 1;
    for (i32 x = 1; x < f.w - 1; ++x) {
      int taken = 0;
      for (i32 k = 0; k < f.count; ++k) {
        u16 lo = 65535, hi = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          const u16* r = f.Row(k, y + dy) + x;
          for (int dx = -1; dx <= 1; ++dx) {
            lo = std::min(lo, r[dx]);
            hi = std::max(hi, r[dx]);
          }
        }
        // A frame is left out when its whole neighbourhood is at most 1; otherwise its low enters
        // even if it is 0. A single frame with low 40 and high 55 gives a spread of 15.
        if (hi <= 1) continue;
        scratch[taken++] = lo;
        scratch[taken++] = hi;
      }
      o[x] = Spread(scratch.data(), taken);
    }
    // In a one-pixel-wide image o[0] has already set this column.
    if (f.w > 1) o[f.w - 1] = 1;
  });
}
