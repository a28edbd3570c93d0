/*
 * Maps the pixel to the sky and compares coordinates; NaN fails.
 */
#include "astrometry/pixel_matches_sky.h"

#include <cmath>

namespace {

constexpr double kToleranceDegrees = 0.01;

}  // namespace

bool PixelMatchesSky(const WCSSolution& solution, double ra, double dec, double x, double y) {
  const SkyPosition sky = solution.PixelToSky(x, y);
  double raDifference = std::fmod(std::fabs(sky.ra - ra), 360.0);
  // Right ascensions 359.995 and 0.003 differ by 359.992, which folds to 0.008.
  if (raDifference > 180.0) raDifference = 360.0 - raDifference;
  return raDifference <= kToleranceDegrees && std::fabs(sky.dec - dec) <= kToleranceDegrees;
}
