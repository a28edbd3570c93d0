/*
 * Measures the comet's magnitude in one aperture at its origin and words the message for an origin
 * without light. MeasureComet checks frame, plate solution and catalog in turn, settles which
 * comparison stars to use, passes everything to ComputeObjectPhotometry and copies the result out.
 * NoLightAtOriginReason takes finished measurements, so it belongs after the measuring.
 */
#include "photometry/comet_measure.h"

#include <algorithm>
#include <cmath>

#include "astrometry/star_width.h"
#include "foundation/printf_text.h"
#include "improc/background_samplers.h"
#include "improc/list_statistics.h"
#include "reports/object_photometry.h"

namespace {

constexpr double kSigmaToFwhm = 2.35482;

// Median star width on the comet image in arcsec, 0 without stars. The median keeps one poor fit
// from shifting the result. A sigma of 1.5 pixels at 1.2 arcsec per pixel gives 1.5 * 2.35482 *
// 1.2 = 4.24.
double CompStarFwhm(const CometScene& scene, const CatalogStarRefs& stars) {
  const double sky = EstimateBackgroundMedian(scene.cometImage);
  const double scale = scene.context->frame->pixelScale;
  std::vector<double> widths;
  for (const CatalogStar* star : stars) {
    const StarWidth w =
        FitStarWidth(scene.cometImage, sky, -1, star->measured[3], star->measured[4]);
    widths.push_back(w.sigma * kSigmaToFwhm * scale);
  }
  return widths.empty() ? 0.0 : MedianOfList(widths);
}

// A given list of check stars, or of stars off the star image, leaves no zero point.
bool HoldsComparisonStar(const CatalogStarRefs& stars) {
  // False for an empty list too, which covers the case where no given star could be measured.
  return std::ranges::any_of(stars, [](const CatalogStar* s) { return !(s->flags & kStarCheck); });
}

}  // namespace

std::string NoLightAtOriginReason(const CometMeasurement& circle,
                                  const std::optional<CometMeasurement>& coma) {
  // A missing coma measurement counts as S/N 0, so the small circle alone then decides.
  const double comaSnr = coma ? coma->snr : 0.0;
  if (circle.snr >= kLeastOriginSnr || comaSnr >= kLeastOriginSnr) return {};
  return PrintfText(
      "No light above the sky at the origin (S/N %.1f in the coma aperture, %.1f within 4 "
      "pixels).\r\nCentre the comet in the Image Viewer and apply the origin again.",
      comaSnr, circle.snr);
}

CometMeasureResult MeasureComet(const CometScene& scene, double radius, double deadZone,
                                double annulus, double fixedSky, double k,
                                CatalogStarRefs& compStars, bool wantFwhm) {
  CometMeasureResult out;
  const ObservationContext* context = scene.context;
  // Returns without error text, so callers have to test measurement and not only error.
  if (!context || !context->frame) return out;
  const ObservationFrame& frame = *context->frame;
  if (!frame.solved) {
    out.error = "Image is not plate solved.";
    return out;
  }
  const PixelPosition origin = frame.solution.SkyToPixel(scene.originRa, scene.originDec);
  // The centre of the pixel that holds the origin.
  const double x = std::floor(origin.x) + kPixelCentre, y = std::floor(origin.y) + kPixelCentre;
  if (!scene.catalog || scene.catalog->usableStars.empty()) {
    out.error = "Star catalog not loaded.";
    return out;
  }
  const ApertureSettings aperture =
      CometAperture(context->aperture, radius, deadZone, annulus, fixedSky);
  // compStars is both input and output. The given stars are copied here before it is cleared, or
  // the request would lose them; a non-empty active list takes precedence over it.
  CatalogStarRefs given;
  if (scene.activeCompStars && !scene.activeCompStars->empty())
    given = *scene.activeCompStars;
  else
    given = compStars;
  compStars.clear();
  PhotometryInputs in;
  in.context = context;
  in.frame = &frame;
  in.starImage = scene.starImage;
  in.objectImage = scene.cometImage;
  in.solution = &frame.solution;
  in.catalog = scene.catalog;
  in.givenCompStars = given.empty() ? nullptr : &given;
  in.compStarsOut = &compStars;
  in.aperture = &aperture;
  in.width = frame.width;
  in.height = frame.height;
  in.x = x;
  in.y = y;
  in.imageIndex = scene.imageIndex;
  in.extinctionCoefficient = k;
  const std::optional<ObjectPhotometry> photometry = ComputeObjectPhotometry(in);
  if (!photometry) {
    out.error = "Compute_Photometry2(...) failed";
    return out;
  }
  // By now compStars holds the stars used. The check applies just to given lists, and not to
  // instrumental magnitudes.
  if (!given.empty() && !context->instrumentalMagnitudes && !HoldsComparisonStar(compStars)) {
    out.error = kNoComparisonStar;
    return out;
  }
  if (wantFwhm) out.fwhm = CompStarFwhm(scene, compStars);
  CometMeasurement m;
  m.magnitude = photometry->magnitude;
  m.magnitudeError = photometry->magnitudeUncertainty;
  // Written as a negated comparison so that NaN, which fails every ordering test, also becomes
  // 0.01.
  if (!(m.magnitudeError >= 0.01)) m.magnitudeError = 0.01;
  m.snr = photometry->object.snr;
  m.skyLevel = photometry->object.sky;
  m.flux = photometry->object.flux;
  out.measurement = m;
  return out;
}
