#include "reports/create_observation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "astrometry/catalog_tiles.h"
#include "astrometry/plate_fit.h"
#include "astrometry/star_width.h"
#include "astrometry/trail_fit.h"
#include "foundation/positional_astronomy.h"
#include "reports/ccd_signal_to_noise.h"
#include "reports/object_photometry.h"
#include "tracker/reference_stars.h"

namespace {

constexpr std::int32_t kCentroidBox = 7;
constexpr std::size_t kMeasuredReferenceStars = 21;
constexpr std::size_t kStarsForAFit = 3;
constexpr double kDefaultFwhm = 4.0;      // arcseconds
constexpr double kFlatPeakSnr = 10.0;     // without any noise
constexpr double kLargestFitShift = 5.0;  // pixels
constexpr double kPlateFitSeparationRatio = 1.21;
constexpr double kPlateFitMatchTolerance = 1.0;  // arcseconds

// Each of the nearest stars centroided again near its catalog position; the measured ones keep
// their centroid.
CatalogStarRefs MeasureReferenceStars(const AstrometryInputs& in, const CatalogStarRefs& near) {
  CatalogStarRefs measured;
  for (std::size_t i = 0; i < std::min(near.size(), kMeasuredReferenceStars); ++i) {
    CatalogStar& star = *near[i];
    const RoundedPixel pixel = RoundPixel(in.solution->SkyToPixel(star.ra, star.dec));
    const StarPosition found = FindStarCentroidAboveBackground(
        in.starImage, in.background, in.peakSearchRadius, pixel.x, pixel.y);
    if (!found.found) continue;
    PixelPosition at{found.x, found.y};
    CentroidResult centroid;
    if (CentroidInBox(in.starImage, static_cast<std::int32_t>(found.x),
                      static_cast<std::int32_t>(found.y), centroid, kCentroidBox)
            .nonZeroPixels > 0)
      at = {centroid.x, centroid.y};
    if (at.x == 0.0 && at.y == 0.0) continue;
    star.measured[kMeasuredCentroidX] = at.x;
    star.measured[kMeasuredCentroidY] = at.y;
    measured.push_back(&star);
  }
  return measured;
}

// Pixels to the fit's plane: arcseconds, y turned over on a mirrored frame.
struct FitPlane {
  double scale = 0.0;
  bool mirrored = false;
  PlateFitStar Star(double x, double y) const {
    return {x * scale, (mirrored ? -y : y) * scale, 0};
  }
};

std::optional<SkyPosition> FittedPosition(const AstrometryInputs& in, const CatalogStarRefs& stars,
                                          const SkyPosition& plate, ObjectAstrometry& out) {
  const FitPlane plane{in.frame->pixelScale, in.frame->mirrored};
  std::vector<PlateFitStar> measured;
  std::vector<PlateFitReference> references;
  for (const CatalogStar* star : stars) {
    measured.push_back(
        plane.Star(star->measured[kMeasuredCentroidX], star->measured[kMeasuredCentroidY]));
    references.push_back({star->ra, star->dec, static_cast<std::int16_t>(star->magnitude)});
  }
  PlateModel model;
  model.order = 1.0;
  const PlateFitParams params{
      plate.ra, plate.dec, kPlateFitSeparationRatio, kPlateFitMatchTolerance, 0.0, 0.0};
  const PlateFitResult fit = FitPlateSolution(measured, static_cast<std::int32_t>(measured.size()),
                                              model, params, references);
  out.rmsRa = fit.rmsXi;
  out.rmsDec = fit.rmsEta;
  out.rmsFit = fit.rmsTotal;
  out.referenceStars = fit.matched;
  const PlateFitStar object = plane.Star(in.x, in.y);
  std::array<double, 2> p{model.xi[0] + model.xi[1] * object.x + model.xi[2] * object.y,
                          model.eta[0] + model.eta[1] * object.x + model.eta[2] * object.y};
  if (model.order > 1.5) model.Evaluate(object.x, object.y, p);
  p[1] = -p[1];
  StandardToSky(p, model.ra0, model.dec0);
  const SkyPosition fitted{WrapRightAscension(p[0]), p[1]};
  const double shift = AngularSeparationArcsec(fitted.ra, fitted.dec, plate.ra, plate.dec);
  if (!(shift / in.frame->pixelScale < kLargestFitShift)) return std::nullopt;
  return fitted;
}

// The centroid's share of the astrometric uncertainty, arcseconds.
double CentroidUncertainty(double fwhm, const ApertureResult& object, double gain) {
  const double signal = object.peakValue - object.sky;
  const double noise2 = object.skyDeviation * object.skyDeviation + signal / gain;
  const double peakSnr = noise2 > 0.0 ? signal / std::sqrt(noise2) : kFlatPeakSnr;
  return fwhm / kSigmaToFwhm / std::max(0.1, peakSnr);
}

PixelPosition ObjectPosition(const CreateObservationInputs& in) {
  if (in.precisePosition) return *in.precisePosition;
  const std::int32_t radius = in.context->measurementRadius;
  const std::int32_t box = radius > 0 ? 2 * radius : kCentroidBox;
  CentroidResult centroid;
  const IntegerPosition at = in.integerPosition;
  if (CentroidInBox(in.objectImage, at.x, at.y, centroid, box).nonZeroPixels > 0)
    return {centroid.x, centroid.y};
  return {at.x + 0.5, at.y + 0.5};
}

std::optional<ObjectAstrometry> AstrometryAt(const CreateObservationInputs& in,
                                             const ObservationFrame& frame, PixelPosition at) {
  return ComputeObjectAstrometry({
      .context = in.context,
      .frame = &frame,
      .starImage = in.starImage,
      .solution = in.solution ? in.solution : &frame.solution,
      .stars = &in.catalog->usableStars,
      .background = in.background,
      .peakSearchRadius = in.peakSearchRadius,
      .widthLimit = frame.width,
      .heightLimit = frame.height,
      .x = at.x,
      .y = at.y,
  });
}

std::optional<ObjectPhotometry> PhotometryAt(const CreateObservationInputs& in,
                                             const ObservationFrame& frame, PixelPosition at) {
  const ApertureSettings trail =
      TrailAperture(in.context->aperture, std::hypot(in.trail.x, in.trail.y),
                    std::atan2(in.trail.y, in.trail.x) * 180.0 / std::numbers::pi);
  return ComputeObjectPhotometry({
      .context = in.context,
      .frame = &frame,
      .starImage = in.starImage,
      .compStarImage = in.compStarImage,
      .objectImage = in.objectPhotometryImage,
      .solution = &frame.solution,
      .catalog = in.catalog,
      .givenCompStars = in.givenCompStars,
      .compStarsOut = in.compStarsOut,
      .aperture = IsTrailed(in.trail) ? &trail : &in.context->aperture,
      .width = frame.width,
      .height = frame.height,
      .x = at.x,
      .y = at.y,
      .wantFwhm = in.wantFwhm,
      .givenObjectMeasurement = in.givenObjectMeasurement,
      .objectMember = in.apertureMember,
      .imageIndex = in.startImageIndex,
      .extinctionCoefficient = 0.0,
  });
}

}  // namespace

std::optional<ObjectAstrometry> ComputeObjectAstrometry(const AstrometryInputs& in) {
  const StarCatalogSettings& settings = in.context->catalogSettings;
  if (!settings.valid) {
    in.context->ShowInfo(kCatalogSettingsOutdated);
    return std::nullopt;
  }
  const SkyPosition plate = in.solution->PixelToSky(in.x, in.y);
  ObjectAstrometry out{plate.ra, plate.dec};
  if (settings.noLocalFitAstrometry) return out;
  const CatalogStarRefs near = SelectReferenceStars(
      in.starImage, *in.solution, in.frame->width, in.frame->height, in.widthLimit, in.heightLimit,
      *in.stars, plate.ra, plate.dec, kAstrometryStarRadius);
  const CatalogStarRefs measured = MeasureReferenceStars(in, near);
  const bool fewerAllowed = settings.noGlobalFallback != 0;
  if (measured.size() < kStarsForAFit && !fewerAllowed) return out;
  if (measured.empty()) return std::nullopt;
  if (const auto fitted = FittedPosition(in, measured, plate, out)) {
    out.ra = fitted->ra;
    out.dec = fitted->dec;
  }
  return out;
}

int CreateObservation(const CreateObservationInputs& in, Observation& out) {
  out = {};
  if (in.compStarsOut) in.compStarsOut->clear();
  if (in.startImageIndex == -1) return kObservationBadStartIndex;
  if (in.catalog->usableStars.empty()) return kObservationNoCatalog;
  if (!in.context->frame) return kObservationNoReferenceFrame;
  const ObservationFrame& frame = *in.context->frame;
  if (!frame.solved) return kObservationNoPlateSolution;

  const PixelPosition at = ObjectPosition(in);
  out.x = at.x;
  out.y = at.y;
  const std::optional<ObjectAstrometry> astrometry = AstrometryAt(in, frame, at);
  if (!astrometry) return kObservationAstrometryFailed;
  if (at.x < 0.0 || at.x > frame.width || at.y < 0.0 || at.y > frame.height)
    return kObservationOutsideFrame;

  const std::optional<ObjectPhotometry> measured = PhotometryAt(in, frame, at);
  if (!measured) return kObservationPhotometryFailed;

  out.ra = astrometry->ra;
  out.dec = astrometry->dec;
  out.referenceStars = astrometry->referenceStars;
  out.zeroPoint = measured->zeroPoint;
  out.magnitude = measured->magnitude;
  out.magnitudeUncertainty = measured->magnitudeUncertainty;
  out.fwhm = measured->fwhm;
  out.object = measured->object;
  out.snrCcd = CcdSignalToNoise(out.object, in.context->Camera(), frame.exposure);
  const double s = CentroidUncertainty(in.wantFwhm ? measured->fwhm : kDefaultFwhm,
                                       measured->object, in.context->CameraGain());
  out.rmsRa = std::sqrt(astrometry->rmsRa * astrometry->rmsRa + s * s);
  out.rmsDec = std::sqrt(astrometry->rmsDec * astrometry->rmsDec + s * s);
  out.rmsFit = std::sqrt(out.rmsRa * out.rmsRa + out.rmsDec * out.rmsDec);
  return 0;
}

std::string GetCreateObservationErrorText(int code) {
  static constexpr const char* kTexts[] = {
      "Invalid image start index",
      "Star catalog not loaded",
      "Reference image is NULL",
      "Selected image is NULL",
      "Reference image lacks WCS information",
      "Failed to determine centroid of object",
      "Astrometry computation failed",
      "Photometry computation failed",
      "Object outside FOV",
  };
  if (code < 1 || code > 9) return "CreateObservation(...) returned an unknown/unhandled error";
  return kTexts[code - 1];
}
