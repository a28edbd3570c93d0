#include "viewer/star_at_pixel.h"

#include <cmath>

#include "astrometry/star_catalog_port.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/run_frames_port.h"

namespace {

constexpr double kVariableRadius = 10.0;
constexpr double kSameStarPixels = 2.0;
constexpr double kNoDistance = 1e9;

}  // namespace

NearestVariableStar FindNearestVariableStar(std::span<const VariableStar> stars, double x,
                                            double y) {
  const double px = std::trunc(x), py = std::trunc(y);
  NearestVariableStar nearest;
  for (const VariableStar& star : stars) {
    const double distance = std::hypot(star.x - px, star.y - py);
    if (!nearest.star || distance < nearest.distance) nearest = {&star, distance};
  }
  if (nearest.star && nearest.distance > kVariableRadius) return {};
  return nearest;
}

double SkyDistanceInPixels(const RunFramesPort& frames, double ra1, double dec1, double ra2,
                           double dec2) {
  const ImgFrame* first = frames.FirstFrame();
  if (!first || !first->plateSolutionValid()) return kNoDistance;
  const PixelPosition a = first->plateSolution().SkyToPixel(ra1, dec1);
  const PixelPosition b = first->plateSolution().SkyToPixel(ra2, dec2);
  return std::hypot(a.x - b.x, a.y - b.y);
}

StarAtPixel ChooseStarAtPixel(const NearestCatalogStar& catalog,
                              const NearestVariableStar& variable, double skyDistance) {
  StarAtPixel chosen{catalog.star, variable.star};
  if (!chosen.catalog || !chosen.variable || skyDistance <= kSameStarPixels) return chosen;
  if (catalog.distance <= variable.distance)
    chosen.variable = nullptr;
  else
    chosen.catalog = nullptr;
  return chosen;
}

StarAtPixel FindStarAtPixel(const RunFramesPort& frames, StarCatalogPort& catalog,
                            std::span<const VariableStar> variables, double x, double y) {
  const NearestVariableStar variable = FindNearestVariableStar(variables, x, y);
  StarCatalog& stars = catalog.RunStarCatalog();
  const NearestCatalogStar star = stars.FindNearestStarToPixel(stars.stars, x, y);
  const double skyDistance = star.star && variable.star
                                 ? SkyDistanceInPixels(frames, star.star->ra, star.star->dec,
                                                       variable.star->ra, variable.star->dec)
                                 : kNoDistance;
  return ChooseStarAtPixel(star, variable, skyDistance);
}
