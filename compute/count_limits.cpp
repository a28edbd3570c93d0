// The row loops compare 16-bit pixels, which the cheapest vectoriser model of -O2 refuses.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("vect-cost-model=dynamic")
#endif

#include "compute/count_limits.h"

#include <algorithm>
#include <cmath>

namespace {

using u16 = std::uint16_t;
using i32 = std::int32_t;

// Op 1's test, in its own single-precision steps.
bool Counts(i32 v, i32 m, float s, float threshold) {
  const float z = static_cast<float>(v - m) / s * 100.0f;
  return !(threshold > z);
}

__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void CountRow(
    u16* __restrict counter, const u16* __restrict v, const u16* __restrict limit, i32 n) {
  for (i32 x = 0; x < n; ++x) counter[x] += v[x] > limit[x];
}

__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void CountOverRow(
    u16* __restrict counter, const std::uint8_t* __restrict over, i32 n) {
  for (i32 x = 0; x < n; ++x) counter[x] += over[x];
}

__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void OverRow(
    const u16* __restrict v, const u16* __restrict limit, std::uint8_t* __restrict over, i32 n) {
  for (i32 x = 0; x < n; ++x) over[x] = v[x] > limit[x];
}

// Where the median is 0 the counter drops by 1, not below 0.
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void CountZeroRow(
    u16* __restrict counter, const u16* __restrict v, const u16* __restrict limit,
    const u16* __restrict median, i32 n) {
  for (i32 x = 0; x < n; ++x) {
    const u16 c = counter[x];
    counter[x] =
        median[x] == 0 ? static_cast<u16>(c - (c != 0)) : static_cast<u16>(c + (v[x] > limit[x]));
  }
}

// The columns first..last of row y whose frame-k sample is inner, and the sample's offset in a
// plane; false when there are none.
bool SampleSpan(const CountLimits& limits, const CountFrames& frames, i32 k, i32 y, i32& first,
                i32& last, std::size_t& at) {
  const i32 w = limits.width, h = limits.height;
  const i32 b = y + frames.y0[k], dx = frames.x0[k];
  if (b < 2 || b > h - 3) return false;
  first = std::max(0, 2 - dx);
  last = std::min(w - 1, w - 3 - dx);
  at = static_cast<std::size_t>(b) * w + first + dx;
  return first <= last;
}

}  // namespace

std::uint16_t CountLimit(std::int32_t m, std::int32_t s, std::uint16_t countThreshold) {
  const float threshold = static_cast<float>(countThreshold);
  const float spread = static_cast<float>(s);
  // v = 0 never counts (the quotient is negative); the guess is off by a step at most.
  const double guess = std::ceil(countThreshold * static_cast<double>(s) / 100.0) + m;
  i32 least = static_cast<i32>(std::clamp(guess, 1.0, 65536.0));
  while (least > 1 && Counts(least - 1, m, spread, threshold)) --least;
  while (least <= 65535 && !Counts(least, m, spread, threshold)) ++least;
  return static_cast<u16>(least - 1);
}

void CountLimits::Reset(std::int32_t w, std::int32_t h, std::uint16_t countThreshold,
                        const std::uint16_t* medianStack, const std::uint16_t* spreadStack) {
  width = w;
  height = h;
  threshold = countThreshold;
  median = medianStack;
  spread = spreadStack;
  limit.resize(static_cast<std::size_t>(w) * h);
  zeroRow.resize(h);
  overFrames = nullptr;
  overCount = 0;
}

bool CountLimits::BuiltFrom(std::int32_t w, std::int32_t h, std::uint16_t countThreshold,
                            const std::uint16_t* medianStack,
                            const std::uint16_t* spreadStack) const {
  return w == width && h == height && countThreshold == threshold && medianStack == median &&
         spreadStack == spread;
}

void CountLimits::FillRow(std::int32_t y) {
  const std::size_t at = static_cast<std::size_t>(y) * width;
  bool zero = false;
  for (i32 x = 0; x < width; ++x) {
    const i32 m = median[at + x];
    zero |= m == 0;
    limit[at + x] = m == 0 ? 65535 : CountLimit(m, spread[at + x], threshold);
  }
  zeroRow[y] = zero;
}

bool CountLimits::ResetOver(const std::uint16_t* frames, std::int32_t count) {
  const std::size_t plane = static_cast<std::size_t>(width) * height;
  overFrames = nullptr;
  overCount = 0;
  if (count < 1 || plane * static_cast<std::size_t>(count) > kMaxOverBytes) {
    std::vector<std::uint8_t>().swap(over);
    return false;
  }
  over.resize(plane * count);
  overFrames = frames;
  overCount = count;
  return true;
}

bool CountLimits::OverBuiltFrom(const std::uint16_t* frames, std::int32_t count) const {
  return !over.empty() && frames == overFrames && count == overCount;
}

void CountLimits::FillOverRow(std::int32_t y) {
  const std::size_t plane = static_cast<std::size_t>(width) * height;
  const std::size_t at = static_cast<std::size_t>(y) * width;
  for (i32 k = 0; k < overCount; ++k)
    OverRow(overFrames + k * plane + at, limit.data() + at, over.data() + k * plane + at, width);
}

void CountRowOverLimits(const CountLimits& limits, const CountFrames& frames, std::int32_t y,
                        std::uint16_t* out) {
  const std::size_t plane = static_cast<std::size_t>(limits.width) * limits.height;
  std::fill(out, out + limits.width, u16{0});
  i32 first = 0, last = 0;
  std::size_t at = 0;
  const bool bytes = limits.OverBuiltFrom(frames.base, frames.count);
  for (i32 k = 0; k < frames.count; ++k) {
    if (!SampleSpan(limits, frames, k, y, first, last, at)) continue;
    const u16* v = frames.base + k * plane + at;
    const i32 n = last - first + 1;
    if (limits.zeroRow[at / limits.width])
      CountZeroRow(out + first, v, limits.limit.data() + at, limits.median + at, n);
    else if (bytes)
      CountOverRow(out + first, limits.over.data() + k * plane + at, n);
    else
      CountRow(out + first, v, limits.limit.data() + at, n);
  }
}
