#pragma once
// What the statistics measure of a star at a pixel of the shown image: centroid, sky position,
// magnitude, flux, width and significance.

#include <functional>
#include <optional>

class StarCatalog;

struct StarMeasurementAtPosition {
  double x = 0.0;  // centroid, pixel index plus 0.5
  double y = 0.0;
  double ra = 0.0;  // degrees
  double dec = 0.0;
  double magnitude = 0.0;
  double flux = 0.0;  // counts
  double fwhm = 0.0;  // arcseconds
  double snrObject = 0.0;
  double snrPeak = 0.0;
  double snrCcd = 0.0;
};

// Nothing when the image cannot be measured there. Called from several threads at once, each
// with its own catalog.
using StarMeasurer = std::function<std::optional<StarMeasurementAtPosition>(
    const StarCatalog& catalog, double x, double y)>;
