#include "photometry/aperture_measurement.h"

#include <algorithm>
#include <cmath>

#include "improc/annulus_collectors.h"
#include "improc/list_statistics.h"
#include "improc/neighbourhood_queries.h"

namespace {

struct SkyLevels {
  double median = 0.0;
  double mean = 0.0;
  double deviation = 0.0;
};

SkyLevels AnnulusSky(const PixelFrame& frame, const ApertureShape& shape,
                     const SkyBackgroundSettings& settings, double x, double y) {
  const AnnulusOptions options{settings.excludeZeroSamples, settings.useQuadrants,
                               settings.quadrantChoice};
  ValueList samples;
  const double inner = shape.semiAxisA + shape.annulusGap;
  CollectAnnulusPixels(frame, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                       static_cast<std::int32_t>(inner),
                       static_cast<std::int32_t>(inner + shape.annulusOuter), samples, options);
  if (settings.removeOutliers) RejectOutliersIQR(samples);
  SkyLevels sky;
  if (samples.empty()) return sky;
  double sum = 0.0, squares = 0.0;
  for (double v : samples) sum += v, squares += v * v;
  const auto n = static_cast<double>(samples.size());
  sky.mean = sum / n;
  sky.deviation = std::sqrt(std::max(squares / n - sky.mean * sky.mean, 0.0));
  sky.median = MedianOfList(samples);
  return sky;
}

struct ApertureSum {
  double sum = 0.0;
  double pixels = 0.0;
};

ApertureSum SumInCircle(const PixelFrame& frame, double x, double y, double radius) {
  ApertureSum s;
  const auto first = [](double v) { return static_cast<std::int32_t>(std::floor(v)); };
  for (std::int32_t r = std::max(first(y - radius), 0);
       r <= std::min(first(y + radius), frame.height - 1); ++r)
    for (std::int32_t c = std::max(first(x - radius), 0);
         c <= std::min(first(x + radius), frame.width - 1); ++c) {
      const double dx = c + 0.5 - x, dy = r + 0.5 - y;
      if (dx * dx + dy * dy > radius * radius) continue;
      s.sum += frame.At(c, r);
      s.pixels += 1.0;
    }
  return s;
}

// Unit gain: the source's own noise plus the sky noise of every aperture pixel.
double SignalToNoise(double flux, double pixels, double deviation) {
  const double variance = std::max(flux, 0.0) + pixels * deviation * deviation;
  return variance > 0.0 ? flux / std::sqrt(variance) : 0.0;
}

}  // namespace

ApertureResult MeasureApertureCircular(const PixelFrame& frame, const ApertureSettings& aperture,
                                       const SkyBackgroundSettings& sky, double x, double y,
                                       std::int32_t member) {
  ApertureResult result;
  if (frame.Empty()) return result;
  const ApertureShape& shape = aperture.Member(member);
  const SkyLevels levels = AnnulusSky(frame, shape, sky, x, y);
  result.skyMedian = levels.median;
  result.skyMean = levels.mean;
  result.skyDeviation = levels.deviation;
  result.skyUpper = levels.mean + 2.0 * levels.deviation;
  result.skyLower = std::max(levels.mean - 2.0 * levels.deviation, 0.0);
  const double skyLevel = sky.statistic == 0 ? levels.median : levels.mean;

  const ApertureSum inside = SumInCircle(frame, x, y, shape.semiAxisA);
  result.flux = inside.sum - inside.pixels * skyLevel;
  result.snr = SignalToNoise(result.flux, inside.pixels, levels.deviation);

  const auto cx = static_cast<std::int32_t>(x), cy = static_cast<std::int32_t>(y);
  const PixelPeak peak = FindPeak5x5(frame, cx, cy);
  const PixelPeak second = FindTwoBrightest5x5(frame, cx, cy);
  result.peakX = peak.x;
  result.peakY = peak.y;
  result.snrWithoutPeak = SignalToNoise(result.flux - (peak.value - skyLevel),
                                        std::max(inside.pixels - 1.0, 0.0), levels.deviation);
  const double span = result.skyUpper - result.skyLower;
  result.peakSignificance = peak.value - result.skyLower;
  result.secondSignificance = second.value - result.skyLower;
  if (span > 0.0) {
    result.peakSignificance /= span;
    result.secondSignificance /= span;
  }
  return result;
}
