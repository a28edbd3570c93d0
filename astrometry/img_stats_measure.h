#pragma once
// What the statistics measure of a star at a pixel of the shown image, and the measurement
// from the image's pixels: centroid, sky position, aperture flux, width and significance.

#include <functional>
#include <optional>

#include "astrometry/wcs_solution.h"
#include "improc/pixel_frame.h"
#include "improc/sky_background_settings.h"
#include "photometry/aperture_measurement.h"

class StarCatalog;

struct StarMeasurementAtPosition {
  double x = 0.0;  // centroid, pixel index plus 0.5
  double y = 0.0;
  double ra = 0.0;  // degrees
  double dec = 0.0;
  double magnitude = 0.0;
  double flux = 0.0;  // counts
  double fwhm = 0.0;
  double snrObject = 0.0;
  double snrPeak = 0.0;
  double snrCcd = 0.0;
};

// Nothing when the image cannot be measured there. Called from several threads at once, each
// with its own catalog.
using StarMeasurer = std::function<std::optional<StarMeasurementAtPosition>(
    const StarCatalog& catalog, double x, double y)>;

// The centroid near (x, y), its sky position through solution and the circular aperture
// there; the magnitude is instrumental (-2.5 log10 flux, 0 without flux).
std::optional<StarMeasurementAtPosition> MeasureStarAtPosition(const PixelFrame& frame,
                                                               const WCSSolution& solution,
                                                               const ApertureSettings& aperture,
                                                               const SkyBackgroundSettings& sky,
                                                               double x, double y);
