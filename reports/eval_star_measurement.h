#pragma once
// One catalog star measured on one picture of an image evaluation: its width, signal-to-noise
// ratio and, for stars with a clean bright peak, the plate residual on the first image or the
// shift from its first-image position on the others.

#include <cstdint>

#include "astrometry/aperture_measurement.h"
#include "astrometry/catalog_star.h"
#include "astrometry/star_catalog.h"
#include "imagemodel/wcs_solution.h"
#include "improc/pixel_frame.h"
#include "improc/sky_background_settings.h"
#include "reports/observation_context.h"

// The star has a reference position: its centroid on the first image, in measured[3] and [4].
inline constexpr std::uint16_t kEvalReferenceFlag = kStarImageEvaluation;

struct EvalPicture {
  PixelFrame pixels;
  bool firstImage = false;
  double pixelScale = 0.0;  // arcseconds per pixel
  const WCSSolution* solution = nullptr;
  const ApertureSettings* aperture = nullptr;
  const SkyBackgroundSettings* sky = nullptr;
  double gain = 1.0;
  // The first image's astrometry: its frame, and reference stars no other worker writes.
  const ObservationContext* context = nullptr;
  const CatalogStarRefs* referenceStars = nullptr;
  std::int32_t searchRadius = 2;
  // Where this picture's stars lie from the places the first image's plate gives them.
  PixelPosition offset{0.0, 0.0};
};

struct EvalStarMeasurement {
  double residual = -1.0;  // arcseconds on the first image, pixels elsewhere; negative: none
  double fwhm = 0.0;       // arcseconds
  double snr = 0.0;
  double flux = 0.0;
  bool measured = false;
  bool cleanPeak = false;
};

// The star is looked for at the first image's plate position moved by the picture's offset; its
// reference flag and position are set on the first image.
EvalStarMeasurement MeasureEvalStar(const EvalPicture& picture, CatalogStar& star);
// The brightest of its column within 8 rows, 20 pixels inside the frame, and falling off at
// distance 1 to 2 in all 8 directions.
bool IsCleanPeak(const PixelFrame& frame, std::int32_t x, std::int32_t y);
// Near the edges (15 % of each side) by the reference position; a star without one counts here.
bool IsOuterEvalStar(const CatalogStar& star, std::int32_t width, std::int32_t height);
