/*
 * Tests the rounded pixel against the frame before converting back, which uses the unrounded one;
 * ra stays wrapped even when the star is refused.
 */
#include "astrometry/catalog_star_on_frame.h"

#include <cmath>

#include "astrometry/pixel_matches_sky.h"

namespace {

double WrapRa(double ra) {
  ra = std::fmod(ra, 360.0);
  if (ra < 0.0) ra += 360.0;
  // A tiny negative ra such as -1e-20 becomes exactly 360 after the addition.
  return ra >= 360.0 ? 0.0 : ra;
}

}  // namespace

bool CatalogStarOnFrame(const WCSSolution& solution, double& ra, double dec, int width,
                        int height) {
  ra = WrapRa(ra);
  const PixelPosition p = solution.SkyToPixel(ra, dec);
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  const double x = std::trunc(p.x + 0.5);
  const double y = std::trunc(p.y + 0.5);
  if (x < 0.0 || y < 0.0 || x >= width || y >= height) return false;
  return PixelMatchesSky(solution, ra, dec, p.x, p.y);
}
