// Sums keep their single-precision steps, as in the device kernels; the row loops convert
// 16-bit pixels, which the cheapest vectoriser model of -O2 refuses, and take a quotient only
// where the flat is above 0, which a vector computes in every lane (no lane traps: the
// quotients not taken are dropped).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("fp-contract=off")
#pragma GCC optimize("vect-cost-model=dynamic")
#pragma GCC optimize("no-trapping-math")
#endif

#include "compute/calibration_kernels.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "compute/stack_common.h"

namespace {

using u16 = std::uint16_t;
using i32 = std::int32_t;

constexpr i32 kMaxWindow = 50;

std::uint16_t SaturateDouble(double v) {
  if (!(v > 0.0)) return 0;
  if (v >= 65535.0) return 65535;
  return static_cast<u16>(v);
}

// Truncated mean, or the order statistic of the given rank, of n values read by at(i).
template <class At>
i32 WindowStatistic(At at, i32 n, bool mean, i32 rank, std::array<u16, kMaxWindow>& scratch) {
  if (mean) {
    i32 sum = 0;
    for (i32 i = 0; i < n; ++i) sum += at(i);
    return sum / n;
  }
  for (i32 i = 0; i < n; ++i) scratch[i] = at(i);
  return stack::SelectRank(scratch.data(), n, rank);
}

// One row of op 12; the four forms below let each loop vectorise without a test per pixel.
template <bool kDark, bool kFlat>
[[gnu::always_inline]] inline void PreSmoothRow(const u16* __restrict in,
                                                const u16* __restrict dark,
                                                const u16* __restrict flat, u16* __restrict out,
                                                i32 n, CalibrationScales k) {
  for (i32 x = 0; x < n; ++x) {
    float v = static_cast<float>(in[x]);
    if constexpr (kDark) v = v - static_cast<float>(dark[x]) * k.dark;
    if constexpr (kFlat) {
      const float divided = v / static_cast<float>(flat[x]) * k.flat;
      v = flat[x] > 0 ? divided : v;
    }
    out[x] = stack::Saturate(v * k.gain + k.offset);
  }
}

#define VARNU_PRE_SMOOTH_ROW(name, withDark, withFlat)                                         \
  __attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void name(               \
      const u16* in, const u16* dark, const u16* flat, u16* out, i32 n, CalibrationScales k) { \
    PreSmoothRow<withDark, withFlat>(in, dark, flat, out, n, k);                               \
  }
VARNU_PRE_SMOOTH_ROW(PreSmoothPlain, false, false)
VARNU_PRE_SMOOTH_ROW(PreSmoothDark, true, false)
VARNU_PRE_SMOOTH_ROW(PreSmoothFlat, false, true)
VARNU_PRE_SMOOTH_ROW(PreSmoothDarkFlat, true, true)
#undef VARNU_PRE_SMOOTH_ROW

}  // namespace

void CalibratePixels(const std::uint16_t* in, const std::uint16_t* dark, const std::uint16_t* flat,
                     std::uint16_t* out, std::int32_t count, CalibrationScales k) {
  const auto pixels =
      dark ? (flat ? PreSmoothDarkFlat : PreSmoothDark) : (flat ? PreSmoothFlat : PreSmoothPlain);
  pixels(in, dark, flat, out, count, k);
}

void CalPreSmooth(const KernelJob& job) {
  const std::uint16_t frame = job.Short(12);
  if (frame >= job.frames) return;
  const std::uint64_t plane = static_cast<std::uint64_t>(job.width) * job.height;
  const u16* in = job.Mem<const u16>(0) + frame * plane;
  const u16* dark = job.Int(4) == 1 ? job.Mem<const u16>(1) : nullptr;
  const u16* flat = job.Int(5) == 1 ? job.Mem<const u16>(2) : nullptr;
  u16* out = job.Mem<u16>(3);
  const float darkScale = job.Float(6), flatScale = job.Float(7);
  const float gain = job.Float(8), offset = job.Float(9);
  const CalibrationScales k{darkScale, flatScale, gain, offset};
  stack::ForOwnRows(job, [&](i32 y) {
    const std::uint64_t at = static_cast<std::uint64_t>(y) * job.width;
    CalibratePixels(in + at, dark ? dark + at : nullptr, flat ? flat + at : nullptr, out + at,
                    job.width, k);
  });
}

void CalSmooth(const KernelJob& job) {
  const bool fromBuffers = job.Int(4) == 1;
  const std::uint16_t frame = job.Short(12);
  if (!fromBuffers && frame >= job.frames) return;
  const i32 w = job.width, h = job.height;
  const std::uint64_t plane = static_cast<std::uint64_t>(w) * h;
  const u16* source = fromBuffers ? job.Mem<const u16>(2) : job.Mem<const u16>(0) + frame * plane;
  const u16* numerator = fromBuffers ? job.Mem<const u16>(1) : source;
  u16* out = job.Mem<u16>(3);
  const bool mean = job.Int(7) != 0;
  const bool normalise = job.Int(10) == 1;
  const double scale = job.Float(6);
  const i32 length = std::clamp<i32>(job.Short(11), 1, kMaxWindow);
  const i32 half = length / 2;
  const i32 rank = std::clamp<i32>(job.Int(5), 0, length - 1);
  std::array<u16, kMaxWindow> scratch{};
  stack::ForOwnRows(job, [&](i32 y) {
    const std::int64_t row = static_cast<std::int64_t>(y) * w;
    for (i32 x = 0; x < w; ++x) {
      const std::int64_t i = row + x;
      if (x < half || x >= w - half || y < half || y >= h - half) {
        out[i] = source[i];
        continue;
      }
      const u16* across = source + i - half;
      const u16* down = source + i - static_cast<std::int64_t>(half) * w;
      const i32 sh = WindowStatistic([&](i32 k) { return across[k]; }, length, mean, rank, scratch);
      const i32 sv = WindowStatistic([&](i32 k) { return down[static_cast<std::int64_t>(k) * w]; },
                                     length, mean, rank, scratch);
      const double avg = (static_cast<double>(sv) + static_cast<double>(sh)) * 0.5;
      if (!normalise) {
        out[i] = static_cast<u16>(avg);
      } else {
        out[i] = avg == 0.0 ? 0 : SaturateDouble(static_cast<double>(numerator[i]) / avg * scale);
      }
    }
  });
}
