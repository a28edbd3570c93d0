/*
 * Estimates the sky level and its spread from randomly drawn pixels instead of a scan of the whole
 * frame. Positions come from the whole frame or from a square around a point, with the column
 * taken from ThreadRandom before the row. The accepted values then go through a sorted inlier
 * range, quartile fences, quickselect or a histogram. Results depend on the calling thread's
 * generator state, so a change in the number or order of draws also changes what later draws on
 * that thread return.
 */
#include "improc/background_samplers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "compute/quick_select.h"
#include "improc/list_statistics.h"
#include "improc/thread_random.h"

namespace {

constexpr int kSampleCount = 512;
constexpr int kMaxMisses = 10;
constexpr int kMedianTries = 16384;
constexpr int kQuantileTries = 262144;

// Callers test Empty() first, because a remainder by a width or height of 0 is undefined.
std::uint16_t RandomPixel(const PixelFrame& frame) {
  const std::int32_t x = ThreadRandom::Draw() % frame.width;
  const std::int32_t y = ThreadRandom::Draw() % frame.height;
  return frame.At(x, y);
}

// False when the position drawn lies outside the frame.
bool RandomPixelNear(const PixelFrame& frame, std::int32_t cx, std::int32_t cy, std::int32_t reach,
                     std::uint16_t& value) {
  // Both edges of the square can be drawn: reach 128 gives 257 positions a side, offsets -128 to
  // 128. Both coordinates are drawn before the frame test, so a miss uses up as many numbers as a
  // hit.
  const std::int32_t span = 2 * reach + 1;
  const std::int32_t x = cx - reach + ThreadRandom::Draw() % span;
  const std::int32_t y = cy - reach + ThreadRandom::Draw() % span;
  if (!frame.Contains(x, y)) return false;
  value = frame.At(x, y);
  return true;
}

// 512 values above 1, or of any value after 10 misses in a row.
template <class T>
void DrawAccepted(const PixelFrame& frame, std::span<T> out) {
  int misses = 0;
  for (std::size_t taken = 0; taken < out.size();) {
    const std::uint16_t value = RandomPixel(frame);
    // The limit lets the loop end on a frame with no value above 1. Such a frame costs 11
    // positions a sample, 5632 for 512 samples.
    if (value <= 1 && misses < kMaxMisses) {
      ++misses;
      continue;
    }
    misses = 0;
    out[taken++] = static_cast<T>(value);
  }
}

// The divisor is m - 1, or 1 for a single value, whose deviation is then 0. No values give 0 and
// 0.
template <class T>
MeanDeviation MeanAndDeviation(std::span<const T> values) {
  if (values.empty()) return {};
  double sum = 0.0;
  for (T v : values) sum += v;
  const double mean = sum / static_cast<double>(values.size());
  double squares = 0.0;
  for (T v : values) squares += (v - mean) * (v - mean);
  const std::size_t m = values.size();
  return {mean, std::sqrt(squares / static_cast<double>(m > 1 ? m - 1 : m))};
}

// Mean and deviation inside Q1 - 3 IQR .. Q3 + 3 IQR, accumulated in single precision.
MeanDeviation FencedMean(std::span<float> samples, std::uint32_t q1Index, std::uint32_t q3Index) {
  // The selection works on the caller's buffer itself, so its order may change; the steps below
  // need the values, not their order.
  const float q1 = QuickSelectFloat(samples, q1Index);
  const float q3 = QuickSelectFloat(samples, q3Index);
  // Quartiles of 101 and 103 give fences of 95 and 109, so a 60000 is left out. Equal quartiles
  // shrink the fences to that one value, which the inclusive comparisons still keep.
  const float low = q1 - 3.0f * (q3 - q1);
  const float high = q3 + 3.0f * (q3 - q1);
  float sum = 0.0f;
  std::size_t count = 0;
  for (float v : samples)
    if (v >= low && v <= high) sum += v, ++count;
  if (count == 0) return {0.0, 1.0};
  const double mean = static_cast<double>(sum) / static_cast<double>(count);
  float squares = 0.0f;
  for (float v : samples)
    if (v >= low && v <= high) squares += static_cast<float>((v - mean) * (v - mean));
  const double deviation =
      std::sqrt(static_cast<double>(squares) / static_cast<double>(count > 1 ? count - 1 : 1));
  return {mean, deviation == 0.0 ? 1.0 : deviation};
}

// Truncates, so for m of at least 1 and a fraction from 0 to below 1 the index stays below m: 3
// samples give 0 for 0.25 and 2 for 0.75.
std::uint32_t IndexAt(std::size_t m, double fraction) {
  return static_cast<std::uint32_t>(static_cast<double>(m) * fraction);
}

}  // namespace

MeanDeviation SampleBackground512(const PixelFrame& frame) {
  if (frame.Empty()) return {0.0, 1.0};
  std::array<double, kSampleCount> samples;
  DrawAccepted<double>(frame, samples);
  // The values must be ascending before InlierRangeOfSorted picks its range.
  std::sort(samples.begin(), samples.end());
  MeanDeviation result = MeanAndDeviation(InlierRangeOfSorted(samples));
  if (result.deviation == 0.0) result.deviation = 1.0;
  return result;
}

MeanDeviation SampleBackgroundFast(const PixelFrame& frame, std::span<float> scratch) {
  if (frame.Empty() || scratch.size() < kSampleCount) return {0.0, 1.0};
  const std::span<float> samples = scratch.first(kSampleCount);
  DrawAccepted(frame, samples);
  // 128 and 384 are a quarter and three quarters of 512, so they have to change together with
  // kSampleCount.
  return FencedMean(samples, 128, 384);
}

MeanDeviation SampleBackgroundNear(const PixelFrame& frame, std::span<float> scratch,
                                   std::int32_t tries, std::int32_t cx, std::int32_t cy) {
  if (frame.Empty() || tries <= 0) return {};
  // tries is positive here; a negative one would convert to a huge std::size_t. The cap keeps
  // scratch[m++] inside the buffer.
  tries = static_cast<std::int32_t>(std::min<std::size_t>(tries, scratch.size()));
  std::size_t m = 0;
  for (std::int32_t i = 0; i < tries; ++i) {
    std::uint16_t value = 0;
    if (RandomPixelNear(frame, cx, cy, 128, value)) scratch[m++] = value;
  }
  // The deviation here is 0, whereas FencedMean returns 1 for equal samples, which keeps the two
  // cases apart.
  if (m < 3) return {};
  return FencedMean(scratch.first(m), IndexAt(m, 0.25), IndexAt(m, 0.75));
}

LocalBackground SampleLocalBackground(const PixelFrame& frame, std::int32_t cx, std::int32_t cy) {
  if (frame.Empty()) return {};
  std::array<double, kSampleCount> samples;
  std::size_t m = 0;
  for (int i = 0; i < kSampleCount; ++i) {
    std::uint16_t value = 0;
    if (RandomPixelNear(frame, cx, cy, 400, value)) samples[m++] = value;
  }
  if (m == 0) return {};
  const std::span<double> taken(samples.data(), m);
  // The template argument is spelled out because deduction does not turn a span of double into a
  // span of const double.
  const MeanDeviation spread = MeanAndDeviation<double>(taken);
  LocalBackground result;
  result.mean = spread.mean;
  result.deviation = spread.deviation;
  result.q1 = QuickSelectDouble(taken, IndexAt(m, 0.25));
  result.median = QuickSelectDouble(taken, IndexAt(m, 0.5));
  result.q3 = QuickSelectDouble(taken, IndexAt(m, 0.75));
  return result;
}

BackgroundQuantiles SampleBackgroundQuantiles(const PixelFrame& frame, double fraction) {
  if (frame.Empty()) return {};
  // A histogram of the taken values stands in for sorting them.
  std::vector<std::uint32_t> histogram(65536, 0);
  std::size_t m = 0;
  for (int i = 0; i < kQuantileTries; ++i) {
    const std::uint16_t value = RandomPixel(frame);
    if (value > 1) ++histogram[value], ++m;
  }
  const auto valueAt = [&](double f) {
    // A fraction of 1.0 gives index m, one past the last sample, and so 0. The negated test also
    // catches a NaN fraction.
    const double index = static_cast<double>(m) * f;
    if (!(index >= 0.0) || index >= static_cast<double>(m)) return 0.0;
    std::size_t remaining = static_cast<std::size_t>(index);
    // Walks up the bins until the index falls inside one. For samples 5, 5, 7, 9 and fraction 0.5
    // the index is 2; bin 5 takes off 2, and the remaining 0 lands in bin 7.
    for (std::size_t v = 0; v < histogram.size(); ++v) {
      if (remaining < histogram[v]) return static_cast<double>(v);
      remaining -= histogram[v];
    }
    return 0.0;
  };
  return {valueAt(fraction), valueAt(0.5), valueAt(0.75)};
}

double EstimateBackgroundMedian(const PixelFrame& frame) {
  if (frame.Empty()) return 0.0;
  std::array<std::uint16_t, kMedianTries> samples;
  std::size_t m = 0;
  for (int i = 0; i < kMedianTries; ++i) {
    const std::uint16_t value = RandomPixel(frame);
    if (value > 1) samples[m++] = value;
  }
  if (m == 0) return 0.0;
  if (m == 1) return samples[0];
  if (m == 2) return (samples[0] + samples[1]) / 2.0;
  // With an even m this is the upper of the two middle values: 4 samples give the third smallest.
  // Only m = 2 averages the pair.
  return QuickSelectUShort(std::span(samples.data(), m), static_cast<std::uint32_t>(m / 2));
}

double SampleExcessHistogram(std::span<const std::uint16_t> setPixels,
                             std::span<const std::uint16_t> background,
                             std::span<const std::uint16_t> noise, std::int32_t width,
                             std::int32_t height, std::int32_t frameCount,
                             std::span<std::int32_t> counts) {
  // Cleared before the checks, so rejected input leaves zeros and not old counts.
  std::fill(counts.begin(), counts.end(), 0);
  const PixelFrame backgroundFrame{background, width, height};
  const std::size_t frameSize =
      static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0));
  if (backgroundFrame.Empty() || noise.size() < frameSize || frameCount < 1 ||
      setPixels.size() < frameSize * static_cast<std::size_t>(frameCount))
    return 0.0;
  const double steps = static_cast<double>(counts.size());
  double total = 0.0;
  for (int i = 0; i < kQuantileTries; ++i) {
    const std::size_t x = static_cast<std::size_t>(ThreadRandom::Draw() % width);
    const std::size_t y = static_cast<std::size_t>(ThreadRandom::Draw() % height);
    const std::size_t at = y * static_cast<std::size_t>(width) + x;
    if (background[at] <= 1) continue;
    total += 1.0;
    const std::size_t f = static_cast<std::size_t>(ThreadRandom::Draw() % frameCount);
    const double value = setPixels[f * frameSize + at];
    const double excess = 3.0 * noise[at];
    // Thresholds do not fall as s grows, so the first one missed ends the loop and counts never
    // rises from one entry to the next. With background 100, noise 10 and 4 entries they are 100,
    // 107.5, 115 and 122.5; a value of 115 adds to the first three.
    for (std::size_t s = 0; s < counts.size(); ++s) {
      if (value < background[at] + static_cast<double>(s) / steps * excess) break;
      ++counts[s];
    }
  }
  return total;
}
