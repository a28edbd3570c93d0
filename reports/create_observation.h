#pragma once
// One observation measured on the loaded image set: the object's centroid, its sky position
// from a local plate fit against the catalog stars around it, and its magnitude against
// comparison stars. Positions are pixels of the reference frame, a pixel's centre at +0.5.

#include <cstdint>
#include <optional>
#include <string>

#include "astrometry/aperture_measurement.h"
#include "astrometry/star_catalog.h"
#include "astrometry/star_centroids.h"
#include "imagemodel/wcs_solution.h"
#include "improc/pixel_frame.h"
#include "reports/observation_context.h"

inline constexpr int kObservationBadStartIndex = 1;
inline constexpr int kObservationNoCatalog = 2;
inline constexpr int kObservationNoReferenceFrame = 3;
inline constexpr int kObservationNoSelectedImage = 4;
inline constexpr int kObservationNoPlateSolution = 5;
inline constexpr int kObservationNoCentroid = 6;
inline constexpr int kObservationAstrometryFailed = 7;
inline constexpr int kObservationPhotometryFailed = 8;
inline constexpr int kObservationOutsideFrame = 9;

inline constexpr double kNoPlateFit = -1.0;  // the rms values without a local plate fit

struct CreateObservationInputs {
  const ObservationContext* context = nullptr;
  const StarCatalog* catalog = nullptr;
  const CatalogStarRefs* givenCompStars = nullptr;  // null: chosen automatically
  CatalogStarRefs* compStarsOut = nullptr;          // the comparison stars used
  std::optional<PixelPosition> precisePosition;
  PixelFrame objectImage;            // the object is centroided here
  PixelFrame objectPhotometryImage;  // and measured here
  PixelFrame starImage;              // the reference (and comparison) stars
  std::optional<PixelFrame> compStarImage;
  // The plate solution of the grid that the position and the star image lie on; null: the
  // reference frame's.
  const WCSSolution* solution = nullptr;
  double background = 0.0;  // of the star image; 0 when unknown
  std::int32_t startImageIndex = -1;
  std::int32_t peakSearchRadius = 2;
  IntegerPosition integerPosition;  // without a precise position
  bool wantFwhm = false;
  std::optional<ApertureResult> givenObjectMeasurement;
  std::int32_t apertureMember = 0;  // 0 target, 1 comparison
  // The object's travel during the exposure (pixels, x and y): a trail is measured in the trail
  // aperture, its comparison stars too.
  PixelPosition trail;
};

struct Observation {
  double x = 0.0;
  double y = 0.0;
  double ra = 0.0;  // degrees
  double dec = 0.0;
  double rmsRa = 0.0;  // arcseconds
  double rmsDec = 0.0;
  double rmsFit = 0.0;
  std::int32_t referenceStars = 0;
  double zeroPoint = 0.0;
  double magnitude = 0.0;
  double magnitudeUncertainty = 0.0;
  double fwhm = 0.0;  // arcseconds, when asked for
  ApertureResult object;
  double snrCcd = 0.0;  // of the object by the active observatory's camera
};

// 0, or one of the codes above.
int CreateObservation(const CreateObservationInputs& in, Observation& out);
std::string GetCreateObservationErrorText(int code);

struct AstrometryInputs {
  const ObservationContext* context = nullptr;
  const ObservationFrame* frame = nullptr;
  PixelFrame starImage;
  const WCSSolution* solution = nullptr;
  const CatalogStarRefs* stars = nullptr;  // the catalog's astrometry stars
  double background = 0.0;
  std::int32_t peakSearchRadius = 2;
  std::int32_t widthLimit = 0;  // reference stars lie left of and above these
  std::int32_t heightLimit = 0;
  double x = 0.0;
  double y = 0.0;
};

struct ObjectAstrometry {
  double ra = 0.0;
  double dec = 0.0;
  double rmsRa = kNoPlateFit;
  double rmsDec = kNoPlateFit;
  double rmsFit = kNoPlateFit;
  std::int32_t referenceStars = 0;
};

// The plate-solution position, replaced by a local fit's when the settings and the measured
// reference stars allow one and it lies within 5 pixels. Nothing when the catalog settings are
// not valid or no reference star was measured although fewer than 3 suffice.
std::optional<ObjectAstrometry> ComputeObjectAstrometry(const AstrometryInputs& in);
