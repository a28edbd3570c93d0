// The row loops widen 16-bit pixels, which the cheapest vectoriser model of -O2 refuses.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("vect-cost-model=dynamic")
#endif

#include <cmath>
#include <cstdint>
#include <vector>

#include "compute/stack_common.h"
#include "compute/stack_kernels.h"

using namespace stack;

namespace {

using u16 = std::uint16_t;
using i32 = std::int32_t;

// Sums of the integer stacks (ops 43, 45): exact, squared deviations in 64 bits.
struct ExactSums {
  std::uint32_t sum = 0;
  std::uint64_t squares = 0;
  void Add(float v) { sum += static_cast<std::uint32_t>(v); }
  void AddSquare(i32 mean, float v) {
    const std::int64_t d = mean - static_cast<std::int64_t>(v);
    squares += static_cast<std::uint64_t>(d * d);
  }
};

// Sums of the motion stacks (ops 44, 46): truncated after every single-precision addition.
struct TruncatingSums {
  std::uint32_t sum = 0;
  std::uint64_t squares = 0;
  void Add(float v) { sum = static_cast<std::uint32_t>(static_cast<float>(sum) + v); }
  void AddSquare(i32 mean, float v) {
    const float d = static_cast<float>(mean) - v;
    squares = static_cast<std::uint64_t>(static_cast<float>(squares) + d * d);
  }
};

// Clipped mean of n values; replace: a value outside the bounds counts as median.
template <class Sums, bool Replace>
u16 KSigma(const float* values, int n, i32 passes, float k, float median) {
  float lower = 0.0f, upper = 65535.0f;
  i32 previous = 0;
  for (i32 pass = 0; pass < passes; ++pass) {
    Sums s;
    std::uint32_t taken = 0;
    auto take = [&](auto&& use) {
      for (int i = 0; i < n; ++i) {
        const float v = values[i];
        if (lower <= v && v <= upper)
          use(v);
        else if (Replace)
          use(median);
      }
    };
    take([&](float v) {
      s.Add(v);
      ++taken;
    });
    if (taken == 0) return static_cast<u16>(previous);
    const i32 mean = static_cast<i32>(s.sum / taken);
    if (previous - 1 <= mean && mean <= previous + 1) return Saturate(static_cast<float>(mean));
    take([&](float v) { s.AddSquare(mean, v); });
    const float sigma = std::sqrt(static_cast<float>(s.squares / taken));
    previous = mean;
    upper = static_cast<float>(mean) + sigma * k;
    lower = static_cast<float>(mean) - sigma * k;
  }
  return Saturate(static_cast<float>(previous));
}

template <bool Replace>
void ZeroBody(const KernelJob& job) {
  const Frames f(job);
  u16* out = job.Mem<u16>(1);
  const i32* mask = job.Mem<const i32>(2);
  const i32 passes = job.Int(5);
  const float k = job.Float(6);
  std::vector<const u16*> rows(f.count);
  std::vector<float> values(f.count);
  std::vector<u16> scratch(f.count);
  ForOwnRows(job, [&](i32 y) {
    int n = 0;
    for (i32 frame = 0; frame < f.count; ++frame)
      if (mask[frame] != 0) rows[n++] = f.Row(frame, y);
    u16* o = out + static_cast<std::int64_t>(y) * f.w;
    for (i32 x = 0; x < f.w; ++x) {
      for (int i = 0; i < n; ++i) {
        values[i] = rows[i][x];
        if (Replace) scratch[i] = rows[i][x];
      }
      if (!Replace) {
        o[x] = KSigma<ExactSums, false>(values.data(), n, passes, k, 0.0f);
      } else if (n <= 1) {
        o[x] = n == 0 ? 0 : scratch[0];
      } else {
        const float median = Median(scratch.data(), n);
        o[x] = KSigma<ExactSums, true>(values.data(), n, passes, k, median);
      }
    }
  });
}

template <bool Replace>
void MotionBody(const KernelJob& job) {
  const Frames f(job);
  const Motion m(job, 4);
  u16* out = job.Mem<u16>(1);
  const u16* counts = job.Mem<const u16>(2);
  const i32* mask = job.Mem<const i32>(3);
  const i32 region = Replace ? job.Int(14) : 0;
  const i32 passes = job.Int(15);
  const float k = job.Float(16);
  const i32 threshold = f.count / 2;
  std::vector<RowSample> rows(f.count);
  std::vector<float> values(f.count);
  std::vector<u16> scratch(f.count);
  ForOwnRows(job, [&](i32 y) {
    u16* o = out + static_cast<std::int64_t>(y) * f.w;
    const int n = PrepareRow(f, m, mask, y, rows);
    for (i32 x = 0; x < f.w; ++x) {
      if (InBorder(x, y, f.w, f.h) || !PassesRegion(counts, f.w, x, y, region, threshold)) {
        o[x] = 0;
        continue;
      }
      int taken = 0;
      for (int i = 0; i < n; ++i) {
        if (!InnerColumn(x + rows[i].dx0, f.w)) continue;
        const float v = std::max(FrameSample(rows[i], x), 0.0f);
        if (Replace) scratch[taken] = Saturate(v);
        values[taken++] = v;
      }
      if (!Replace) {
        o[x] = KSigma<TruncatingSums, false>(values.data(), taken, passes, k, 0.0f);
      } else if (taken <= 1) {
        o[x] = taken == 0 ? 0 : scratch[0];
      } else {
        const float median = Median(scratch.data(), taken);
        o[x] = KSigma<TruncatingSums, true>(values.data(), taken, passes, k, median);
      }
    }
  });
}

}  // namespace

void StackKSigmaRegularZero(const KernelJob& job) {
  ZeroBody<false>(job);
}
void StackKSigmaRegularMotion(const KernelJob& job) {
  MotionBody<false>(job);
}
void StackKSigmaMedianZero(const KernelJob& job) {
  ZeroBody<true>(job);
}
void StackKSigmaMedianMotion(const KernelJob& job) {
  MotionBody<true>(job);
}
