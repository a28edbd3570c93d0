#pragma once
// One measurement of the comet at its origin: the coma aperture on the comet image, the zero
// point from comparison stars measured on the star image.

#include <optional>
#include <string>
#include <string_view>

#include "astrometry/star_catalog.h"
#include "photometry/comet_growth.h"
#include "reports/observation_context.h"

struct CometScene {
  const ObservationContext* context = nullptr;  // its frame is the set's first frame
  const StarCatalog* catalog = nullptr;
  PixelFrame starImage, cometImage;
  double originRa = 0.0, originDec = 0.0;
  int imageIndex = -1;                               // the comet stack's first frame
  const CatalogStarRefs* activeCompStars = nullptr;  // the active list, when there is one
};

struct CometMeasureResult {
  std::optional<CometMeasurement> measurement;
  std::string error;  // the "Error" box; empty when nothing is to be said
  double fwhm = 0.0;  // arcsec, when asked for
};

inline constexpr std::string_view kNoComparisonStar =
    "No comparison star could be measured: the Active Comparison Stars hold none on the star "
    "image that is not a check star.";

// Below this signal-to-noise a measurement at the origin holds no light the sky does not explain.
inline constexpr double kLeastOriginSnr = 3.0;

// Why the comet cannot be measured at the origin: neither the small circle nor the coma aperture
// there rises above the sky (a magnitude would only repeat the zero point). Empty when one does.
std::string NoLightAtOriginReason(const CometMeasurement& circle,
                                  const std::optional<CometMeasurement>& coma);

// compStars: given stars to use (when no active list) and, after, the stars used.
CometMeasureResult MeasureComet(const CometScene& scene, double radius, double deadZone,
                                double annulus, double fixedSky, double k,
                                CatalogStarRefs& compStars, bool wantFwhm = false);
