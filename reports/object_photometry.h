#pragma once
// The magnitude of an observed object: its instrumental magnitude shifted by the zero point of
// comparison stars, the user's or chosen among the catalog stars around it, with its
// uncertainty. Check stars (flag kStarCheck) are measured and listed but leave the zero point
// and the uncertainty alone.

#include <cstdint>
#include <optional>

#include "astrometry/aperture_measurement.h"
#include "astrometry/star_catalog.h"
#include "imagemodel/wcs_solution.h"
#include "improc/pixel_frame.h"
#include "reports/observation_context.h"

inline constexpr std::size_t kMaxComparisonStars = 7;

struct PhotometryInputs {
  const ObservationContext* context = nullptr;
  const ObservationFrame* frame = nullptr;
  PixelFrame starImage;  // of the comparison stars, unless the next is given
  std::optional<PixelFrame> compStarImage;
  PixelFrame objectImage;
  const WCSSolution* solution = nullptr;
  const StarCatalog* catalog = nullptr;             // its photometry stars and their bands
  const CatalogStarRefs* givenCompStars = nullptr;  // null: chosen automatically
  CatalogStarRefs* compStarsOut = nullptr;
  const ApertureSettings* aperture = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
  double x = 0.0;
  double y = 0.0;
  bool wantFwhm = false;
  std::optional<ApertureResult> givenObjectMeasurement;
  std::int32_t objectMember = 0;  // 0 target, 1 comparison
  std::int32_t imageIndex = -1;
  double extinctionCoefficient = 0.0;  // 0: no correction
};

struct ObjectPhotometry {
  double zeroPoint = 0.0;
  double magnitude = 0.0;
  double magnitudeUncertainty = 0.0;
  double fwhm = 0.0;  // arcseconds
  ApertureResult object;
};

std::optional<ObjectPhotometry> ComputeObjectPhotometry(const PhotometryInputs& in);

// The given stars measured at their projected positions; stars off the image are left out,
// stars flagged kStarAlreadyMeasured are taken as they are.
bool MeasureCompStars(const ObservationContext& context, const PixelFrame& starImage,
                      std::int32_t width, std::int32_t height, const WCSSolution& solution,
                      const ApertureSettings& aperture, CatalogStarRefs& out,
                      const CatalogStarRefs& given);

struct CompStarCounts {
  std::int32_t minimum = 5;   // candidates needed
  std::int32_t required = 3;  // stars needed after the flux test
};
CompStarCounts CompStarCountsFor(const StarCatalogSettings& settings);

// Up to 7 catalog stars within an hour of arc whose flux is nearest the object's. False after
// a log line when too few candidates or too few usable stars are found.
bool PerformCompStarAutoSelect(const ObservationContext& context, const PixelFrame& starImage,
                               std::int32_t width, std::int32_t height, const WCSSolution& solution,
                               std::int32_t xLimit, std::int32_t yLimit, double ra, double dec,
                               const CatalogStarRefs& stars, CatalogStarRefs& out,
                               const StarCatalogSettings& settings,
                               const ApertureSettings& aperture, const ApertureResult& object);

// The aperture of the member by its shape: the circle for shape 100, else the ellipse; gain in
// electrons per count.
ApertureResult MeasureApertureOfMember(const PixelFrame& image, const ApertureSettings& aperture,
                                       const SkyBackgroundSettings& sky, double x, double y,
                                       std::int32_t member, double gain);
