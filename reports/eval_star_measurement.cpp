/*
 * Measures a catalog star on one picture: the plate solution predicts its place, an aperture gives
 * flux and signal-to-noise ratio, and a fit and a centroid give width and position. The first
 * image has to be measured before the others, because MeasureResidual stores the centroid and the
 * reference flag in the star there and later pictures compare with them. IsOuterEvalStar reads the
 * same stored centroid.
 */
#include "reports/eval_star_measurement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "astrometry/star_centroids.h"
#include "astrometry/star_width.h"
#include "reports/create_observation.h"
#include "tracker/reference_stars.h"
#include "tracker/saturation.h"

namespace {

constexpr double kMinFlux = 5.0;
constexpr double kMinSnr = 1.0;
constexpr double kReferenceSnr = 20.0;
constexpr std::int32_t kCentroidBox = 7;
constexpr std::int32_t kPeakColumnRows = 8;
constexpr std::int32_t kPeakMargin = 20;
constexpr double kOuterShare = 0.15;

double Radians(double degrees) {
  return degrees * std::numbers::pi / 180.0;
}

// The larger of the two axis residuals, arcseconds.
double PlateResidual(const CatalogStar& star, double ra, double dec) {
  double dRa = star.ra - ra;
  // Takes the short way round the circle: 359.9999 against 0.0001 degrees becomes -0.0002, not
  // nearly a full turn.
  if (dRa > 180.0) dRa -= 360.0;
  if (dRa < -180.0) dRa += 360.0;
  return std::max(std::fabs(std::cos(Radians(star.dec)) * dRa * 3600.0),
                  std::fabs((star.dec - dec) * 3600.0));
}

PixelPosition Centroid(const PixelFrame& frame, IntegerPosition peak) {
  const IntegerPosition refined = FindStarCentroid(frame, peak.x, peak.y);
  CentroidResult box;
  // A box without any lit pixel has no centroid; the middle of the refined pixel is used then.
  if (CentroidInBox(frame, refined.x, refined.y, box, kCentroidBox).nonZeroPixels > 0)
    return {box.x, box.y};
  return {refined.x + 0.5, refined.y + 0.5};
}

void MeasureResidual(const EvalPicture& p, CatalogStar& star, PixelPosition at, double sky,
                     EvalStarMeasurement& out) {
  if (p.firstImage) {
    // A star turned away here gets no reference, so it has no residual on later pictures either.
    if (out.snr <= kReferenceSnr || !out.cleanPeak) return;
    if (p.context && p.context->frame && p.referenceStars) {
      const ObservationFrame& frame = *p.context->frame;
      const std::optional<ObjectAstrometry> astrometry = ComputeObjectAstrometry({
          .context = p.context,
          .frame = &frame,
          .starImage = p.pixels,
          .solution = &frame.solution,
          .stars = p.referenceStars,
          .background = sky,
          .peakSearchRadius = p.searchRadius,
          .widthLimit = frame.width,
          .heightLimit = frame.height,
          .x = at.x,
          .y = at.y,
      });
      if (astrometry) out.residual = PlateResidual(star, astrometry->ra, astrometry->dec);
    }
    // Set even when no plate residual could be computed, since the shifts on later pictures need
    // only the centroid.
    star.flags |= kEvalReferenceFlag;
    star.measured[kMeasuredCentroidX] = at.x;
    star.measured[kMeasuredCentroidY] = at.y;
  } else if (out.snr > kReferenceSnr && (star.flags & kEvalReferenceFlag)) {
    out.residual = std::hypot(at.x - star.measured[kMeasuredCentroidX],
                              at.y - star.measured[kMeasuredCentroidY]);
  }
}

}  // namespace

EvalStarMeasurement MeasureEvalStar(const EvalPicture& p, CatalogStar& star) {
  EvalStarMeasurement out;
  PixelPosition sky = p.solution->SkyToPixel(star.ra, star.dec);
  sky.x += p.offset.x;
  sky.y += p.offset.y;
  const PixelFrame& frame = p.pixels;
  // Written as a negated test so that a position that is not a number also returns unmeasured.
  if (!(sky.x >= 0.0 && sky.x < frame.width && sky.y >= 0.0 && sky.y < frame.height)) return out;
  const double x = static_cast<std::int32_t>(sky.x + 0.5),
               y = static_cast<std::int32_t>(sky.y + 0.5);
  const ApertureResult a = MeasureApertureCircular(frame, *p.aperture, *p.sky, x, y, 0, p.gain);
  // Leaves all fields at their defaults, so the caller sees no flux or ratio of a rejected star.
  if (a.flux < kMinFlux || a.snr < kMinSnr) return out;
  out.measured = true;
  out.snr = a.snr;
  out.flux = a.flux;
  out.cleanPeak = IsCleanPeak(frame, a.peakX, a.peakY);
  const auto peakValue = static_cast<std::int32_t>(a.peakValue);
  const StarWidth width = FitStarWidth(frame, a.sky, peakValue, a.peakX, a.peakY);
  const PixelPosition at = Centroid(frame, {a.peakX, a.peakY});
  // A saturated star keeps its flux and width but gets neither a residual nor a reference
  // position.
  if (!IsSaturatedAt(frame, a.peakX, a.peakY, peakValue, static_cast<std::int32_t>(a.sky)) &&
      a.snr > kMinSnr)
    MeasureResidual(p, star, at, a.sky, out);
  out.fwhm = width.sigma * kSigmaToFwhm * p.pixelScale;
  return out;
}

bool IsCleanPeak(const PixelFrame& f, std::int32_t x, std::int32_t y) {
  if (!f.Contains(x, y)) return false;
  const std::uint16_t peak = f.At(x, y);
  // The rows are clamped to the frame because this check runs before the margin is tested. An
  // equal value passes; only a brighter one fails.
  for (std::int32_t r = std::max(0, y - kPeakColumnRows);
       r <= std::min(f.height - 1, y + kPeakColumnRows); ++r)
    if (f.At(x, r) > peak) return false;
  // The margin also keeps the reads two pixels out, below, inside the frame.
  if (x < kPeakMargin || x >= f.width - kPeakMargin || y < kPeakMargin ||
      y >= f.height - kPeakMargin)
    return false;
  for (std::int32_t dy = -1; dy <= 1; ++dy)
    for (std::int32_t dx = -1; dx <= 1; ++dx)
      if ((dx || dy) && f.At(x + dx, y + dy) <= f.At(x + 2 * dx, y + 2 * dy)) return false;
  return true;
}

bool IsOuterEvalStar(const CatalogStar& star, std::int32_t width, std::int32_t height) {
  // For a side of 200 the border is 30: a centroid of 29.4 rounds to 29 and is outer, while 30 is
  // not.
  const auto mx = static_cast<std::int32_t>(kOuterShare * width);
  const auto my = static_cast<std::int32_t>(kOuterShare * height);
  const auto x = static_cast<std::int32_t>(star.measured[kMeasuredCentroidX] + 0.5);
  const auto y = static_cast<std::int32_t>(star.measured[kMeasuredCentroidY] + 0.5);
  return x < mx || x > width - mx || y < my || y > height - my;
}
