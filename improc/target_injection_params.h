#pragma once
// The grid of moving targets that run mode 5 paints into every frame before tracking.

#include <cstdint>

struct TargetInjectionParams {
  double amplitude = 0.0;  // counts at the centre, used truncated
  double xRate = 0.0;      // seconds per pixel along x
  double yRate = 0.0;
  double fwhm = 0.0;  // pixels
  std::int32_t xSpacing = 0;
  std::int32_t ySpacing = 0;
  std::int32_t xCentre = 0;
  std::int32_t yCentre = 0;
  std::int32_t xCount = 0;
  std::int32_t yCount = 0;
  bool saveInjectedFrames = false;  // every frame saved with the prefix "i_"
  bool continueToTracking = false;
};
