#pragma once
// One standard star measured on one image: its position through the plate solution, the
// brightest pixel near it and the centroid in a 7-pixel box, the comparison aperture there, and
// the star's standard magnitude in the chosen band.

#include <optional>

#include "astrometry/aperture_measurement.h"
#include "astrometry/star_catalog.h"
#include "imagemodel/wcs_solution.h"
#include "improc/pixel_frame.h"
#include "improc/sky_background_settings.h"
#include "photometry/standard_fields.h"
#include "photometry/std_mag_pairs.h"

struct StandardMeasurementInputs {
  PixelFrame pixels;
  double time = 0.0;
  int imageIndex = 0;
  int band = 0;  // 0 to 9
  const WCSSolution* solution = nullptr;
  const ApertureSettings* aperture = nullptr;
  const SkyBackgroundSettings* sky = nullptr;
  CatalogStarList* catalog = nullptr;  // the Sloan magnitudes' source; may be null
  double pixelScale = 1.0;             // arc seconds per pixel of the first frame
};

// Nothing within 30 pixels of the border.
std::optional<TransformMeasurement> CreateStandardMeasurement(const StandardMeasurementInputs& in,
                                                              const StandardStar& star);
