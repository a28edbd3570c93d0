#pragma once
// Generate Data's measurement of the active comparison stars on one frame: every star where the
// frame's own plate solution puts it (the first frame's when the frame has none), centroided and
// measured with the comparison aperture, its magnitude from the zero point of the other stars
// measured on that frame (check stars and stars off the frame left out).

#include <optional>
#include <span>
#include <vector>

#include "astrometry/wcs_solution.h"
#include "improc/pixel_frame.h"
#include "improc/sky_background_settings.h"
#include "photometry/aperture_measurement.h"
#include "photometry/comp_star_graph.h"
#include "photometry/comp_star_list.h"

struct CompStarMeasureSetup {
  WCSSolution solution;  // the first frame's, for frames without their own
  ApertureSettings aperture;
  SkyBackgroundSettings sky;
  double gain = 1.0;
};

struct CompStarFrame {
  PixelFrame pixels;
  double time = 0.0;                    // seconds since 1970
  std::optional<WCSSolution> solution;  // the frame's own, when it is plate-solved
};

// One entry per star in list order; none for a star off the frame.
std::vector<std::optional<CompStarMeasurement>> MeasureCompStarFrame(
    const CompStarMeasureSetup& setup, const CompStarFrame& frame,
    std::span<const ComparisonEntry> stars);
