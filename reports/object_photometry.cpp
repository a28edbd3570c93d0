/*
 * Turns the light measured at an object's position into a magnitude with an uncertainty, using
 * comparison stars in the same or a companion image. The object is measured first, since automatic
 * selection prefers stars of similar flux; the stars then give the zero point and the scatter
 * around it. A stored zero point can replace both, after a correction for the aperture in use. The
 * star lists hold pointers, so centroids, fluxes and reference magnitudes are written into the
 * caller's catalog stars, and later steps read them from there.
 */
#include "reports/object_photometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "astrometry/catalog_bands.h"
#include "astrometry/star_centroids.h"
#include "astrometry/star_width.h"
#include "foundation/printf_text.h"
#include "improc/list_statistics.h"
#include "photometry/magnitude_zero_point.h"
#include "reports/extinction.h"
#include "tracker/reference_stars.h"

namespace {

constexpr std::int32_t kCentroidBox = 7;
// Just above the floor of 1 set by NetFlux, so a star whose light was raised to that floor is not
// taken for comparison.
constexpr double kMinimumCandidateFlux = 1.0001;
constexpr double kSmallestUncertainty = 1e-7;

// The measurement never reports less light than 1.
double NetFlux(double flux) {
  // Keeps the logarithm below finite for zero or negative net light: a flux of 1 gives magnitude
  // 0, and more light gives negative values.
  return std::max(flux, 1.0);
}

// Example: a flux of 10000 gives -10, and 100 times less light gives -5.
double Instrumental(double flux) {
  return -2.5 * std::log10(flux);
}

// Reads the centroid stored in the star, so that must be set before the call. Comparison stars use
// aperture member 1, whichever member the object uses.
void MeasureAtCentroid(const ObservationContext& context, const PixelFrame& image,
                       const ApertureSettings& aperture, CatalogStar& star) {
  star.measured[kMeasuredFlux] = NetFlux(
      MeasureApertureOfMember(image, aperture, context.sky, star.measured[kMeasuredCentroidX],
                              star.measured[kMeasuredCentroidY], 1, context.CameraGain())
          .flux);
}

struct ZeroPointTerms {
  const PhotometryInputs& in;
  bool relative = false;

  // A coefficient of 0 switches the correction off without computing anything.
  double Extinction(double ra, double dec) const {
    if (in.extinctionCoefficient == 0.0) return 0.0;
    return ComputeExtinction(in.context->observatory, in.frame->time, ra, dec,
                             in.extinctionCoefficient);
  }
  // In relative mode the star is compared with its own first measurement, otherwise with its
  // catalog magnitude for this image.
  double Reference(const CatalogStar& star) const {
    return relative ? star.instrumentalMagnitude
                    : GetCatalogStarMagnitude(*in.catalog, star, in.imageIndex);
  }
  // Reference minus instrumental magnitude of each star that is not a check star; in relative
  // mode a star's first measurement becomes its reference.
  std::vector<double> Offsets(const CatalogStarRefs& stars) const {
    std::vector<double> offsets;
    for (CatalogStar* star : stars) {
      if (star->flags & kStarCheck) continue;
      const double m = Instrumental(star->measured[kMeasuredFlux]);
      // Zero stands for "not set yet". The value stays in the star, so later images are compared
      // with the first one measured.
      if (relative && star->instrumentalMagnitude == 0.0) star->instrumentalMagnitude = m;
      // Example: reference 15.0, flux 10000 (m = -10) and extinction 0.2 give an offset of 25.2.
      offsets.push_back(Reference(*star) - m + Extinction(star->ra, star->dec));
    }
    return offsets;
  }
  // Applies the zero point back to each star. With the star above and a zero point of 25.3, r is
  // -10 + 25.3 - 0.2 - 15.0 = 0.1 and its square 0.01.
  std::vector<double> SquaredResiduals(const CatalogStarRefs& stars, double zeroPoint) const {
    std::vector<double> squares;
    for (const CatalogStar* star : stars) {
      if (star->flags & kStarCheck) continue;
      const double r = Instrumental(star->measured[kMeasuredFlux]) + zeroPoint -
                       Extinction(star->ra, star->dec) - Reference(*star);
      squares.push_back(r * r);
    }
    return squares;
  }
};

// A stored zero point was measured with the fixed circle; the comparison stars, measured with
// that circle and with the object's aperture, give the difference in light the two gather.
double StoredApertureOffset(const PhotometryInputs& in, const CatalogStarRefs& stars) {
  const PixelFrame& image = in.compStarImage ? *in.compStarImage : in.starImage;
  const ApertureSettings fixed = ZeroPointAperture();
  std::vector<double> offsets;
  for (const CatalogStar* star : stars) {
    if (star->flags & kStarCheck) continue;
    const double circle =
        MeasureApertureCircular(image, fixed, in.context->sky, star->measured[kMeasuredCentroidX],
                                star->measured[kMeasuredCentroidY], 0, in.context->CameraGain())
            .flux;
    // Example: 10000 in the circle and 8000 in the object's aperture give -10 + 9.758 = -0.242.
    // Added to the stored zero point, this makes up for the light the smaller aperture leaves out.
    offsets.push_back(Instrumental(NetFlux(circle)) - Instrumental(star->measured[kMeasuredFlux]));
  }
  return MedianOfList(offsets);
}

std::optional<ImageZeroPoint> StoredZeroPoint(const PhotometryInputs& in) {
  // Stars given by the caller take precedence over a stored zero point, and an index outside the
  // list means none is stored. The sign is tested before the cast to an unsigned type.
  const auto& stored = in.context->imageZeroPoints;
  if (in.givenCompStars || !in.context->catalogSettings.zeroPointsFromGlobalSolution ||
      in.imageIndex < 0 || static_cast<std::size_t>(in.imageIndex) >= stored.size())
    return std::nullopt;
  return stored[static_cast<std::size_t>(in.imageIndex)];
}

bool GatherCompStars(const PhotometryInputs& in, const ApertureResult& object,
                     CatalogStarRefs& measured) {
  // Purely instrumental magnitudes need no stars: the list stays empty and this still counts as
  // success.
  if (in.context->instrumentalMagnitudes) return true;
  const PixelFrame& image = in.compStarImage ? *in.compStarImage : in.starImage;
  if (in.givenCompStars)
    return MeasureCompStars(*in.context, image, in.width, in.height, *in.solution, *in.aperture,
                            measured, *in.givenCompStars);
  // The selection is centred on the object's place in the sky, not on the middle of the image.
  const SkyPosition at = in.solution->PixelToSky(in.x, in.y);
  return PerformCompStarAutoSelect(*in.context, image, in.width, in.height, *in.solution, in.width,
                                   in.height, at.ra, at.dec, in.catalog->photometryStars, measured,
                                   in.context->catalogSettings, *in.aperture, object);
}

}  // namespace

ApertureResult MeasureApertureOfMember(const PixelFrame& image, const ApertureSettings& aperture,
                                       const SkyBackgroundSettings& sky, double x, double y,
                                       std::int32_t member, double gain) {
  // The shape belongs to the member, so object and comparison stars may differ; anything not
  // circular is measured as an ellipse.
  return aperture.Member(member).shape == kCircularAperture
             ? MeasureApertureCircular(image, aperture, sky, x, y, member, gain)
             : MeasureApertureElliptical(image, aperture, sky, x, y, member, gain);
}

std::optional<ObjectPhotometry> ComputeObjectPhotometry(const PhotometryInputs& in) {
  const ObservationContext& context = *in.context;
  // Checked before anything is measured, so no star is changed when the settings are refused.
  if (!context.catalogSettings.valid) {
    context.ShowInfo(kCatalogSettingsOutdated);
    return std::nullopt;
  }
  ObjectPhotometry out;
  out.object = in.givenObjectMeasurement
                   ? *in.givenObjectMeasurement
                   : MeasureApertureOfMember(in.objectImage, *in.aperture, context.sky, in.x, in.y,
                                             in.objectMember, context.CameraGain());
  // Applied to a measurement handed in by the caller as well, because the logarithm below needs
  // it.
  out.object.flux = NetFlux(out.object.flux);
  if (in.wantFwhm) {
    const StarWidth width =
        FitStarWidth(in.objectImage, out.object.skyMedian,
                     static_cast<std::int32_t>(out.object.peakValue), in.x, in.y);
    // The pixel scale turns the width from pixels into sky units; an unsolved frame has no usable
    // scale and reports 0.
    out.fwhm = width.sigma * kSigmaToFwhm * (in.frame->solved ? in.frame->pixelScale : 0.0);
  }
  const SkyPosition object = in.solution->PixelToSky(in.x, in.y);
  CatalogStarRefs measured;
  if (!GatherCompStars(in, out.object, measured)) return std::nullopt;

  const ZeroPointTerms terms{in, context.catalogSettings.useComparisonInstrumental};
  // Runs even when a stored zero point is used: in relative mode it also sets the reference
  // magnitudes that SquaredResiduals reads, so it must come before that call.
  std::vector<double> offsets = terms.Offsets(measured);
  const std::optional<ImageZeroPoint> stored = StoredZeroPoint(in);
  out.zeroPoint =
      stored ? stored->zeroPoint + StoredApertureOffset(in, measured) : MedianOfList(offsets);
  // Extinction was added for the stars and is subtracted here, so an equal amount for both
  // cancels. Example: flux 1000, zero point 25.2 and extinction 0.2 give -7.5 + 25.2 - 0.2 = 17.5.
  out.magnitude =
      Instrumental(out.object.flux) + out.zeroPoint - terms.Extinction(object.ra, object.dec);
  std::vector<double> squares = terms.SquaredResiduals(measured, out.zeroPoint);
  // The median keeps a single deviating star from dominating. A stored residual is used as it is,
  // as a squared magnitude.
  const double variance = stored ? stored->residual : MedianOfList(squares);
  // A signal-to-noise ratio below 1 counts as 1. Example: variance 0.0004 and ratio 50 give the
  // root of 0.0004 + 0.0004, about 0.028.
  const double noise = 1.0 / std::max(1.0, out.object.snr);
  out.magnitudeUncertainty = std::sqrt(variance + noise * noise);
  // Written as a negation so that a NaN, for which every comparison is false, also ends at the
  // smallest value.
  if (!(out.magnitudeUncertainty >= kSmallestUncertainty))
    out.magnitudeUncertainty = kSmallestUncertainty;
  if (in.compStarsOut) *in.compStarsOut = measured;
  return out;
}

bool MeasureCompStars(const ObservationContext& context, const PixelFrame& starImage,
                      std::int32_t width, std::int32_t height, const WCSSolution& solution,
                      const ApertureSettings& aperture, CatalogStarRefs& out,
                      const CatalogStarRefs& given) {
  for (CatalogStar* star : given) {
    // Such stars keep their stored centroid and flux and are passed on without a check against the
    // image borders.
    if (star->flags & kStarAlreadyMeasured) {
      out.push_back(star);
      continue;
    }
    const RoundedPixel pixel = RoundPixel(solution.SkyToPixel(star->ra, star->dec));
    star->pixelX = pixel.x;
    star->pixelY = pixel.y;
    // A star off the image is left out of the result, though its computed pixel has already been
    // stored.
    if (pixel.x < 0 || pixel.x >= width || pixel.y < 0 || pixel.y >= height) continue;
    const BrightestPixel bright = FindBrightestPixel(starImage, 1, pixel.x, pixel.y);
    // Starts from the middle of the brightest pixel: pixel 10 spans 10 to 11, so its middle is
    // 10.5.
    CentroidResult centroid{bright.x + 0.5, bright.y + 0.5};
    CentroidInBox(starImage, bright.x, bright.y, centroid, kCentroidBox);
    star->measured[kMeasuredCentroidX] = centroid.x;
    star->measured[kMeasuredCentroidY] = centroid.y;
    star->pixelX = bright.x;
    star->pixelY = bright.y;
    MeasureAtCentroid(context, starImage, aperture, *star);
    out.push_back(star);
  }
  // True even when no star was on the image; a caller that needs stars has to look at the list.
  return true;
}

CompStarCounts CompStarCountsFor(const StarCatalogSettings& settings) {
  // Switching the minimum off still asks for one star.
  if (settings.noMinimumStarCount) return {1, 1};
  const std::int32_t m = settings.minimumStarCount;
  if (m == 0) return {};
  if (m < 0) return {1, 1};
  // The second count allows two candidates to drop out. Where the caps do not apply, m = 5 gives 5
  // and 3; m = 1 gives 1 and 1, since the lower bound holds.
  return {std::min<std::int32_t>(m, static_cast<std::int32_t>(kMaxReferenceStars)),
          std::clamp<std::int32_t>(m - 2, 1, static_cast<std::int32_t>(kMaxComparisonStars))};
}

bool PerformCompStarAutoSelect(const ObservationContext& context, const PixelFrame& starImage,
                               std::int32_t width, std::int32_t height, const WCSSolution& solution,
                               std::int32_t xLimit, std::int32_t yLimit, double ra, double dec,
                               const CatalogStarRefs& stars, CatalogStarRefs& out,
                               const StarCatalogSettings& settings,
                               const ApertureSettings& aperture, const ApertureResult& object) {
  CatalogStarRefs candidates = SelectReferenceStars(starImage, solution, width, height, xLimit,
                                                    yLimit, stars, ra, dec, kComparisonStarRadius);
  const CompStarCounts counts = CompStarCountsFor(settings);
  const auto found = static_cast<std::int32_t>(candidates.size());
  if (found < counts.minimum) {
    context.Log(PrintfText("PerformCompStarAutoSelect: Error: NumStars=[%i]; Minimum=[%i]", found,
                           counts.minimum));
    return false;
  }
  for (CatalogStar* star : candidates) {
    // No centroid is determined here; the one the candidate already carries is used. The flux must
    // be measured before the difference below.
    MeasureAtCentroid(context, starImage, aperture, *star);
    star->measured[kMeasuredFluxDifference] = std::abs(star->measured[kMeasuredFlux] - object.flux);
  }
  // Closest in flux comes first, and ties keep their selection order. Example: for an object of
  // 5000, a star of 5500 (difference 500) goes before one of 4000 (difference 1000).
  std::stable_sort(
      candidates.begin(), candidates.end(), [](const CatalogStar* a, const CatalogStar* b) {
        return a->measured[kMeasuredFluxDifference] < b->measured[kMeasuredFluxDifference];
      });
  std::int32_t taken = 0;
  for (CatalogStar* star : candidates) {
    if (taken == static_cast<std::int32_t>(kMaxComparisonStars)) break;
    // Skipped stars do not count towards the maximum, so the next candidate takes their place.
    if (star->measured[kMeasuredFlux] < kMinimumCandidateFlux) continue;
    out.push_back(star);
    ++taken;
  }
  // The stars taken so far are already in the output list, so after a false result its content is
  // not a complete selection.
  if (taken < counts.required) {
    context.Log(PrintfText("PerformCompStarAutoSelect: Error: Found=[%i], Required=[%i]", taken,
                           counts.required));
    return false;
  }
  return true;
}
