/*
 * Measures one source on a 16-bit frame by aperture photometry, as a circle or as a rotated
 * ellipse or rectangle. Both measuring functions take the same path: ring pixels become sky
 * levels, those levels fill the result, the aperture is summed above the chosen sky, and flux,
 * noise ratio and peak figures follow. The order matters, because the sum reads the sky already
 * stored in the result and the significances read its bounds. Trails go through the elliptical
 * path with settings built by TrailAperture, which switch the sky to a whole-ring mean.
 */
#include "astrometry/aperture_measurement.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "improc/annulus_collectors.h"
#include "improc/list_statistics.h"
#include "improc/neighbourhood_queries.h"

namespace {

struct SkyLevels {
  double median = 0.0;
  double mean = 0.0;
  double deviation = 0.0;
};

AnnulusOptions OptionsOf(const SkyBackgroundSettings& settings) {
  return {settings.excludeZeroSamples, settings.useQuadrants, settings.quadrantChoice};
}

// Takes its own copy of the samples, so outlier rejection doesn't reach the caller's list.
SkyLevels SkyOfSamples(ValueList samples, const SkyBackgroundSettings& settings) {
  if (settings.removeOutliers) RejectOutliersIQR(samples);
  SkyLevels sky;
  // A ring with no samples left gives sky 0 and deviation 0, so the aperture is then summed
  // without any subtraction.
  if (samples.empty()) return sky;
  double sum = 0.0;
  for (double v : samples) sum += v;
  const auto n = static_cast<double>(samples.size());
  sky.mean = sum / n;
  double squares = 0.0;
  for (double v : samples) squares += (v - sky.mean) * (v - sky.mean);
  // Sample deviation with divisor n - 1, held at 1 or more so that a single sample gives 0 instead
  // of 0 / 0. Samples 100 and 104 have mean 102 and squares 8, hence sqrt(8 / 1) = 2.83.
  sky.deviation = std::sqrt(squares / std::max(n - 1.0, 1.0));
  sky.median = MedianOfList(samples);
  return sky;
}

// A negative gap reads no annulus: its size is the sky level, of deviation 1.
SkyLevels AnnulusSky(const PixelFrame& frame, const ApertureShape& shape,
                     const SkyBackgroundSettings& settings, double x, double y) {
  if (shape.annulusGap < 0.0) return {-shape.annulusGap, -shape.annulusGap, 1.0};
  ValueList samples;
  const double inner = shape.semiAxisA + shape.annulusGap;
  // Centre and radii are cut to whole pixels: a = 4.5, gap 2 and outer 9 give radii 6.5 and 15.5,
  // passed as 6 and 15.
  CollectAnnulusPixels(frame, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                       static_cast<std::int32_t>(inner),
                       static_cast<std::int32_t>(inner + shape.annulusOuter), samples,
                       OptionsOf(settings));
  return SkyOfSamples(std::move(samples), settings);
}

// The ring follows the aperture's shape and rotation at the unrounded position. A negative gap
// goes to the collector as it is; it doesn't set the sky level here.
SkyLevels ShapedAnnulusSky(const PixelFrame& frame, const ApertureShape& shape,
                           const SkyBackgroundSettings& settings, double x, double y) {
  ValueList samples;
  const auto collect = shape.shape == kEllipticalAperture    ? CollectEllipticalAnnulusPixels
                       : shape.shape == kRectangularAperture ? CollectRectangularAnnulusPixels
                                                             : nullptr;
  // Any other shape code, the circular one included, has no collector: the samples stay empty and
  // all levels are 0.
  if (collect)
    collect(frame, x, y, shape.semiAxisA, shape.semiAxisB, shape.annulusGap, shape.annulusOuter,
            shape.rotation, samples, OptionsOf(settings));
  return SkyOfSamples(std::move(samples), settings);
}

// A trail's sky: the mean of its whole ring, outliers rejected. The darkest quadrant and the
// median of whole counts would shift the sky of a long aperture by a good part of a count.
SkyBackgroundSettings TrailSky(const SkyBackgroundSettings& sky) {
  SkyBackgroundSettings trail = sky;
  trail.useQuadrants = false;
  trail.removeOutliers = true;
  trail.statistic = 1;
  return trail;
}

// Running sums over weighted pixels. Each weight goes into total and into exactly one of area or
// unusable, so FluxOf can judge the unusable share.
struct WeightedSum {
  double flux = 0.0;
  double area = 0.0;
  double total = 0.0;
  double unusable = 0.0;

  // Off the frame or below 2 the weight is unusable.
  void Add(const PixelFrame& frame, std::int32_t col, std::int32_t row, double weight, double sky) {
    total += weight;
    // A position off the frame reads as 0 and so takes the same branch as an invalid pixel.
    const std::uint16_t value = frame.Contains(col, row) ? frame.At(col, row) : 0;
    if (value < 2) {
      unusable += weight;
      return;
    }
    area += weight;
    flux += weight * (value - sky);
  }
};

// A pixel is split into 16 x 16 = 256 cells of weight 1/256 each, so 128 cells inside the shape
// weigh 0.5.
constexpr int kSubPixels = 16;  // per pixel and axis
constexpr double kSubPixelStep = 1.0 / kSubPixels;
constexpr double kSubPixelWeight = kSubPixelStep * kSubPixelStep;

// Pixel (i, j) has its centre at (i + 0.5, j + 0.5), as the centroids put it. Full weight
// within the radius, tapering to none one pixel beyond it.
WeightedSum SumTaperedCircle(const PixelFrame& frame, double x, double y, double radius,
                             double sky) {
  WeightedSum s;
  // Written as a negated comparison so that a NaN radius also returns the empty sum.
  if (!(2.0 * radius + 3.0 > 0.0)) return s;
  const auto first = [](double v) { return static_cast<std::int32_t>(std::floor(v)); };
  // The 1.5 margin covers the one-pixel taper plus the half pixel from index to centre. The box
  // may run off the frame, and those pixels must still be added so that their weight counts as
  // unusable.
  for (std::int32_t j = first(y - radius - 1.5); j <= first(y + radius + 1.5); ++j)
    for (std::int32_t i = first(x - radius - 1.5); i <= first(x + radius + 1.5); ++i) {
      const double d = std::hypot(i + 0.5 - x, j + 0.5 - y);
      if (d > radius + 1.0) continue;
      // With radius 3, a centre 3.25 away weighs 0.75.
      s.Add(frame, i, j, d <= radius ? 1.0 : 1.0 - (d - radius), sky);
    }
  return s;
}

// u runs along semi-axis a and t along b, both measured from the centre; the border counts as
// inside. The ellipse divides by both axes, so they must not be zero, which SumShapedAperture
// checks first.
bool InShape(const ApertureShape& shape, double u, double t) {
  const double a = shape.semiAxisA, b = shape.semiAxisB;
  if (shape.shape == kEllipticalAperture) return u * u / (a * a) + t * t / (b * b) <= 1.0;
  return std::abs(u) <= a && std::abs(t) <= b;
}

// Every pixel's sub-cells of 1/16 whose centres, turned into the shape's axes, lie inside it.
WeightedSum SumShapedAperture(const PixelFrame& frame, const ApertureShape& shape, double x,
                              double y, double sky) {
  WeightedSum s;
  const double a = shape.semiAxisA, b = shape.semiAxisB;
  if (!(a > 0.0 && b > 0.0)) return s;
  const double angle = shape.rotation * std::numbers::pi / 180.0;
  const double c = std::cos(angle), n = std::sin(angle);
  // A turned rectangle reaches as far as its corners: semi-axes 3 and 4 need 5 pixels, where an
  // ellipse needs only 4.
  const double reach = shape.shape == kEllipticalAperture ? std::max(a, b) : std::hypot(a, b);
  const auto first = [](double v) { return static_cast<std::int32_t>(std::floor(v)); };
  for (std::int32_t row = first(y - reach); row <= first(y + reach); ++row)
    for (std::int32_t col = first(x - reach); col <= first(x + reach); ++col) {
      int cells = 0;
      for (int j = 0; j < kSubPixels; ++j)
        for (int i = 0; i < kSubPixels; ++i) {
          const double dx = col + (i + 0.5) * kSubPixelStep - x;
          const double dy = row + (j + 0.5) * kSubPixelStep - y;
          // Turns the offset back by the rotation. At 90 degrees the offset (0, 1) becomes u = 1,
          // t = 0, so axis a points toward +y.
          cells += InShape(shape, dx * c + dy * n, -dx * n + dy * c);
        }
      if (cells > 0) s.Add(frame, col, row, cells * kSubPixelWeight, sky);
    }
  return s;
}

// Nothing measurable (flux 1) without weight or with more than 60 % of it unusable.
double FluxOf(const WeightedSum& sum) {
  const bool usable = sum.total > 0.0 && sum.unusable <= 0.6 * sum.total;
  // The floor also applies to a usable sum at or below the sky, so flux 1 alone doesn't tell a
  // faint source from an unusable aperture.
  return usable ? std::max(sum.flux, 1.0) : 1.0;
}

// The source's own noise in counts (gain in electrons per count) plus the sky noise of every
// aperture pixel.
double SignalToNoise(double flux, double pixels, double deviation, double gain) {
  // Flux 10000 over 100 pixels at deviation 10 and gain 1 has variance 10000 + 10000, a ratio of
  // about 70.7.
  const double variance = deviation * deviation * pixels + flux / gain;
  // A flat sky with a negative gain makes the variance negative; the flux itself is then returned
  // instead of a root of it.
  return variance > 0.0 ? flux / std::sqrt(variance) : flux;
}

void FillSky(ApertureResult& result, const SkyLevels& levels, const SkyBackgroundSettings& sky) {
  result.skyMedian = levels.median;
  result.skyMean = levels.mean;
  result.skyDeviation = levels.deviation;
  result.skyUpper = levels.mean + 2.0 * levels.deviation;
  // The clamp can narrow the span used by FillPeaks: mean 10 and deviation 8 give 0 to 26, not -6
  // to 26.
  result.skyLower = std::max(levels.mean - 2.0 * levels.deviation, 0.0);
  result.sky = sky.statistic == 0 ? levels.median : levels.mean;
}

// The brightest pixel of the 5 x 5 block and the two significances.
void FillPeaks(ApertureResult& result, const PixelFrame& frame, double x, double y) {
  const auto cx = static_cast<std::int32_t>(x), cy = static_cast<std::int32_t>(y);
  const PixelPeak peak = FindPeak5x5(frame, cx, cy);
  const PixelPeak second = FindTwoBrightest5x5(frame, cx, cy);
  result.peakValue = peak.value;
  result.peakX = peak.x;
  result.peakY = peak.y;
  // Significance is the height above the lower bound in units of the whole band. For mean 1000 and
  // deviation 10, a peak of 3000 gives (3000 - 980) / 40 = 50.5. A band of zero width leaves plain
  // counts.
  const double span = result.skyUpper - result.skyLower;
  result.peakSignificance = peak.value - result.skyLower;
  result.secondSignificance = second.value - result.skyLower;
  if (span > 0.0) {
    result.peakSignificance /= span;
    result.secondSignificance /= span;
  }
}

}  // namespace

ApertureResult MeasureApertureCircular(const PixelFrame& frame, const ApertureSettings& aperture,
                                       const SkyBackgroundSettings& sky, double x, double y,
                                       std::int32_t member, double gain) {
  ApertureResult result;
  // An empty frame returns flux 0, unlike the floor of 1 for an aperture that can't be measured.
  if (frame.Empty()) return result;
  const ApertureShape& shape = aperture.Member(member);
  FillSky(result, AnnulusSky(frame, shape, sky, x, y), sky);
  const WeightedSum sum = SumTaperedCircle(frame, x, y, shape.semiAxisA, result.sky);
  result.flux = FluxOf(sum);
  result.area = sum.area;
  result.snr = SignalToNoise(result.flux, result.area, result.skyDeviation, gain);
  FillPeaks(result, frame, x, y);
  // The same ratio with the brightest pixel left out.
  const double withoutPeak = result.flux - (result.peakValue - result.sky);
  // The peak counts as one whole pixel. With less than flux 1 or area 2 left, the full ratio is
  // repeated.
  result.snrWithoutPeak =
      withoutPeak >= 1.0 && result.area - 1.0 >= 1.0
          ? SignalToNoise(withoutPeak, result.area - 1.0, result.skyDeviation, gain)
          : result.snr;
  return result;
}

ApertureResult MeasureApertureElliptical(const PixelFrame& frame, const ApertureSettings& aperture,
                                         const SkyBackgroundSettings& sky, double x, double y,
                                         std::int32_t member, double gain) {
  ApertureResult result;
  if (frame.Empty()) return result;
  const ApertureShape& shape = aperture.Member(member);
  // The same adjusted settings must reach both the ring and FillSky, since the latter picks mean
  // or median from them.
  const SkyBackgroundSettings used = aperture.trailSky ? TrailSky(sky) : sky;
  FillSky(result, ShapedAnnulusSky(frame, shape, used, x, y), used);
  const bool summed = shape.shape == kEllipticalAperture || shape.shape == kRectangularAperture;
  // An unknown shape yields the empty sum, hence flux 1 and area 0.
  const WeightedSum sum =
      summed ? SumShapedAperture(frame, shape, x, y, result.sky) : WeightedSum{};
  result.flux = FluxOf(sum);
  result.area = sum.area;
  result.snr = SignalToNoise(result.flux, sum.area, result.skyDeviation, gain);
  FillPeaks(result, frame, x, y);
  return result;
}

// A trail of length 20 with target semi-axes of 4 gets semi-axes 14 and 4, a rectangle of 28 x 8
// pixels.
ApertureSettings TrailAperture(const ApertureSettings& aperture, double length, double angle) {
  // Refers to the caller's settings, not the copy, so overwriting the copy's members leaves these
  // values intact.
  const ApertureShape& target = aperture.members[0];
  const double half = std::max(target.semiAxisA, target.semiAxisB);
  ApertureSettings trail = aperture;
  trail.members[0] = {half + length / 2,   half, angle, target.annulusGap, target.annulusOuter,
                      kRectangularAperture};
  trail.members[1] = trail.members[0];
  trail.comparisonUsesTarget = true;
  trail.trailSky = true;
  return trail;
}
