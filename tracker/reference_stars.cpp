#include "tracker/reference_stars.h"

#include <algorithm>
#include <cmath>

#include "astrometry/catalog_tiles.h"
#include "astrometry/star_centroids.h"
#include "foundation/positional_astronomy.h"

namespace {

constexpr std::int32_t kFrameMargin = 15;
constexpr std::int32_t kCentroidBox = 7;
constexpr double kSameObjectDistance = 0.5;  // arcseconds

bool InsideMargin(double v, std::int32_t size, std::int32_t limit) {
  return v >= kFrameMargin && v < std::min(size - kFrameMargin, limit);
}

bool CentroidAtBrightestPixel(const PixelFrame& image, CatalogStar& star) {
  const BrightestPixel bright = FindBrightestPixel(image, 1, star.pixelX, star.pixelY);
  if (bright.value < 0) return false;
  CentroidResult centroid;
  if (CentroidInBox(image, bright.x, bright.y, centroid, kCentroidBox).nonZeroPixels == 0)
    return false;
  star.measured[kMeasuredCentroidX] = centroid.x;
  star.measured[kMeasuredCentroidY] = centroid.y;
  star.pixelX = bright.x;
  star.pixelY = bright.y;
  return true;
}

}  // namespace

RoundedPixel RoundPixel(PixelPosition p) {
  return {static_cast<std::int32_t>(p.x + 0.5), static_cast<std::int32_t>(p.y + 0.5)};
}

CatalogStarRefs SelectReferenceStars(const PixelFrame& starImage, const WCSSolution& solution,
                                     std::int32_t width, std::int32_t height, std::int32_t xLimit,
                                     std::int32_t yLimit, const CatalogStarRefs& stars, double ra,
                                     double dec, double radius) {
  CatalogStarRefs near;
  for (CatalogStar* star : stars) {
    const double starRa = WrapRightAscension(star->ra);
    const double distance = AngularSeparationArcsec(starRa, star->dec, ra, dec);
    if (distance < kSameObjectDistance || distance >= radius) continue;
    const PixelPosition p = solution.SkyToPixel(starRa, star->dec);
    if (!InsideMargin(p.x, width, xLimit) || !InsideMargin(p.y, height, yLimit)) continue;
    const RoundedPixel pixel = RoundPixel(p);
    star->measured[kMeasuredDistance] = distance;
    star->pixelX = pixel.x;
    star->pixelY = pixel.y;
    near.push_back(star);
  }
  std::stable_sort(near.begin(), near.end(), CompareStarsByDistance);
  CatalogStarRefs chosen;
  for (CatalogStar* star : near) {
    if (chosen.size() == kMaxReferenceStars) break;
    if (CentroidAtBrightestPixel(starImage, *star)) chosen.push_back(star);
  }
  return chosen;
}

bool CompareStarsByDistance(const CatalogStar* a, const CatalogStar* b) {
  return a->measured[kMeasuredDistance] < b->measured[kMeasuredDistance];
}
