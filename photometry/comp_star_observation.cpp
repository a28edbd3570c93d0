/*
 * Builds an observation record for each comparison star on a frame. MeasureCompStarFrame measures
 * all stars once, then calls CreateCompStarObservation for each star with the other measured ones
 * as its comparison set. MeasureInto does the work behind that call: centroid, astrometry, then
 * photometry. A failed step still yields a record, with the frame's time and exposure but with its
 * measured values set to zero.
 */
#include "photometry/comp_star_observation.h"

#include <algorithm>
#include <cmath>

#include "astrometry/star_centroids.h"
#include "reports/create_observation.h"
#include "reports/object_photometry.h"

namespace {

constexpr std::int32_t kComparisonMember = 1;
constexpr std::int32_t kDefaultCentroidBox = 7;
constexpr double kFlatPeakSnr = 10.0;
// The default 4" FWHM as a Gaussian sigma, arcseconds.
constexpr double kDefaultSigma = 1.6986436330590022;

// Reads the context's frame when there is no own solution, so callers must have checked that frame
// first.
const WCSSolution& PlateOf(const CompStarFrameInputs& in) {
  return in.ownSolution ? *in.ownSolution : in.context->frame->solution;
}

// Astrometry on the frame itself when it has its own solution, else on the median stack that
// the first frame's solution describes.
PixelFrame StarImageOf(const CompStarFrameInputs& in) {
  if (in.ownSolution || in.medianStack.Empty()) return in.pixels;
  return in.medianStack;
}

// Fills in what is known before any measurement. It must also work without a reference frame, in
// which case the pixel scale, and with it the aperture, is 0.
ObsRecord BaseRecord(const CompStarFrameInputs& in) {
  ObsRecord r;
  const ObservationContext& c = *in.context;
  const double scale = c.frame ? c.frame->pixelScale : 0.0;
  r.exposureFirst = r.exposureLast = in.exposure;
  r.timeFirst = r.timeLast = in.time;
  r.pixelScale = scale;
  r.photAperture = (c.aperture.members[0].semiAxisA + 0.5) * scale;
  r.firstIndex = r.lastIndex = in.frameIndex;
  r.band = kObsCodeNotSet;
  r.catalog = kObsCodeNotSet;
  return r;
}

// Leaves time, exposure, frame index, aperture and codes alone, so the record still tells which
// frame it belongs to.
void ClearMeasured(ObsRecord& r) {
  r.ra = r.dec = r.mag = r.rmsMag = 0.0;
  r.rmsRA = r.rmsDec = r.rmsFit = 0.0;
  r.flux = r.snr = r.x = r.y = 0.0;
  r.referenceStars = 0;
}

// Narrows the position in steps: a star near the given pixel, its brightest pixel, a 5x5 centroid
// around that, and last a centroid in a larger box. If no brightest pixel is found, the first
// position is carried on.
PixelPosition CentroidOnFrame(const CompStarFrameInputs& in, std::int32_t x, std::int32_t y) {
  const std::int32_t radius = in.context->measurementRadius;
  const StarPosition found = FindStarCentroidAboveBackground(in.pixels, 0.0, in.searchRadius, x, y);
  const BrightestPixel bright = FindBrightestPixel(in.pixels, 1, static_cast<std::int32_t>(found.x),
                                                   static_cast<std::int32_t>(found.y));
  StarPosition at{found.x, found.y, false};
  if (bright.x >= 0) at = Centroid5x5(in.pixels, bright.x, bright.y);
  const auto ix = static_cast<std::int32_t>(at.x), iy = static_cast<std::int32_t>(at.y);
  CentroidResult centroid{ix + 0.5, iy + 0.5};
  // The box spans twice the measurement radius, so a radius of 4 gives 8; without a radius the
  // default of 7 applies.
  CentroidInBox(in.pixels, ix, iy, centroid, radius > 0 ? 2 * radius : kDefaultCentroidBox);
  return {centroid.x, centroid.y};
}

// The centroid's share of the positional uncertainty, arcseconds.
double CentroidTerm(const ApertureResult& star, double gain) {
  const double signal = star.peakValue - star.sky;
  const double radicand = signal / gain + star.skyDeviation * star.skyDeviation;
  const double peakSnr = radicand > 0.0 ? signal / std::sqrt(radicand) : kFlatPeakSnr;
  return kDefaultSigma / std::max(peakSnr, 0.1);
}

// No local fit reports its rms as a negative marker: no residual then.
double Residual(double rms) {
  return rms > 0.0 ? rms : 0.0;
}

// Returns 0 on success or the code of the first check that fails. The record is written only after
// astrometry and photometry have both succeeded, so it never holds half a measurement.
int MeasureInto(const CompStarFrameInputs& in, const CatalogStarRefs& compSet, std::int32_t x,
                std::int32_t y, ObsRecord& r) {
  const ObservationContext& c = *in.context;
  if (!in.referenceStars || in.referenceStars->empty()) return kObservationNoCatalog;
  if (!c.frame) return kObservationNoReferenceFrame;
  if (!in.ownSolution && !c.frame->solved) return kObservationNoPlateSolution;
  const ObservationFrame& frame = *c.frame;
  const WCSSolution& plate = PlateOf(in);
  // Must come before the centroid, which starts from this pixel.
  if (x < 0 || y < 0 || x >= in.pixels.width || y >= in.pixels.height)
    return kObservationOutsideFrame;
  const PixelPosition at = CentroidOnFrame(in, x, y);
  const std::optional<ObjectAstrometry> astrometry = ComputeObjectAstrometry({
      .context = &c,
      .frame = &frame,
      .starImage = StarImageOf(in),
      .solution = &plate,
      .stars = in.referenceStars,
      .peakSearchRadius = in.searchRadius,
      .widthLimit = frame.width,
      .heightLimit = frame.height,
      .x = at.x,
      .y = at.y,
  });
  if (!astrometry) return kObservationAstrometryFailed;
  // Tested again because centroiding can move the position, this time against the size of the
  // reference frame.
  if (at.x < 0.0 || at.x > frame.width || at.y < 0.0 || at.y > frame.height)
    return kObservationOutsideFrame;
  PhotometryInputs photometryIn;
  photometryIn.context = &c;
  photometryIn.frame = &frame;
  photometryIn.starImage = in.pixels;
  photometryIn.objectImage = in.pixels;
  photometryIn.solution = &plate;
  photometryIn.catalog = in.catalog;
  // Only the address is passed, so the set must live until the photometry is done.
  photometryIn.givenCompStars = &compSet;
  photometryIn.aperture = &c.aperture;
  photometryIn.width = frame.width;
  photometryIn.height = frame.height;
  photometryIn.x = at.x;
  photometryIn.y = at.y;
  photometryIn.objectMember = kComparisonMember;
  photometryIn.imageIndex = 0;
  const std::optional<ObjectPhotometry> photometry = ComputeObjectPhotometry(photometryIn);
  if (!photometry) return kObservationPhotometryFailed;
  const double t = CentroidTerm(photometry->object, c.CameraGain());
  const double rRa = Residual(astrometry->rmsRa), rDec = Residual(astrometry->rmsDec);
  r.ra = astrometry->ra;
  r.dec = astrometry->dec;
  r.x = at.x;
  r.y = at.y;
  r.mag = photometry->magnitude;
  r.rmsMag = photometry->magnitudeUncertainty;
  // Independent errors add in quadrature: a fit residual of 0.3" and a centroid term of 0.4" give
  // 0.5".
  r.rmsRA = std::sqrt(rRa * rRa + t * t);
  r.rmsDec = std::sqrt(rDec * rDec + t * t);
  r.rmsFit = std::hypot(r.rmsRA, r.rmsDec);
  r.flux = photometry->object.flux;
  r.snr = photometry->object.snr;
  r.referenceStars = astrometry->referenceStars;
  return 0;
}

}  // namespace

std::optional<ObsRecord> CreateCompStarObservation(const CompStarFrameInputs& in,
                                                   const CatalogStarRefs& compSet, std::int32_t x,
                                                   std::int32_t y) {
  if (!in.context) return std::nullopt;
  ObsRecord r = BaseRecord(in);
  // The failure code goes no further than this; callers see only the zeroed values.
  if (MeasureInto(in, compSet, x, y, r) != 0) ClearMeasured(r);
  return r;
}

std::vector<std::optional<ObsRecord>> MeasureCompStarFrame(const CompStarFrameInputs& in,
                                                           std::span<const ComparisonEntry> stars) {
  std::vector<std::optional<ObsRecord>> out(stars.size());
  // Without a plate no star can be placed. Each still gets a record with zeroed values if there is
  // a context to build it from, and an empty entry if not.
  if (!in.context || !in.context->frame || (!in.ownSolution && !in.context->frame->solved)) {
    for (std::size_t i = 0; i < stars.size(); ++i)
      if (in.context) out[i] = CreateCompStarObservation(in, {}, 0, 0);
    return out;
  }
  const WCSSolution& plate = PlateOf(in);
  // The flags are changed below, so this works on copies and leaves the caller's stars alone. The
  // pointers collected in `given` point into this vector, which therefore must not grow or move
  // afterwards.
  std::vector<ComparisonEntry> copies(stars.begin(), stars.end());
  CatalogStarRefs given;
  for (ComparisonEntry& copy : copies) {
    // A mark carried over from an earlier measurement would otherwise make a star look measured on
    // this frame.
    copy.flags &= static_cast<std::uint16_t>(~kStarAlreadyMeasured);
    given.push_back(&copy);
  }
  CatalogStarRefs measured;
  MeasureCompStars(*in.context, in.pixels, in.pixels.width, in.pixels.height, plate,
                   in.context->aperture, measured, given);
  // Only the copies measured on this frame take part; a star off it has no flux to compare.
  for (CatalogStar* copy : measured) copy->flags |= kStarAlreadyMeasured;
  for (std::size_t i = 0; i < stars.size(); ++i) {
    // A star must not serve as its own comparison. Its copy is recognised by address, not by
    // position, so with three measured stars each one is compared with the other two.
    CatalogStarRefs compSet;
    for (CatalogStar* copy : measured)
      if (copy != &copies[i]) compSet.push_back(copy);
    const PixelPosition at = plate.SkyToPixel(stars[i].ra, stars[i].dec);
    out[i] = CreateCompStarObservation(in, compSet, static_cast<std::int32_t>(at.x),
                                       static_cast<std::int32_t>(at.y));
  }
  return out;
}
