/*
 * Works on star lists and on lists of pointers into them. Picking by flags stores addresses, not
 * copies, so a picked list lasts only as long as the stars it points to. Copying a catalog
 * therefore rebuilds its picked lists from the copied stars, and shuffling relinks nodes instead
 * of moving records.
 */
#include "astrometry/catalog_star_list.h"

#include <cstdlib>
#include <ctime>
#include <vector>

#include "foundation/positional_astronomy.h"

namespace {

constexpr unsigned kRepeatableSeed = 1000;
constexpr double kSearchRadii = 5.0;

// The two overloads let NearestIn walk a list of records and a list of pointers with the same
// loop.
CatalogStar& StarOf(CatalogStar& star) {
  return star;
}
CatalogStar& StarOf(CatalogStar* star) {
  return *star;
}

template <typename Range>
CatalogStar* NearestIn(Range& stars, double ra, double dec, double radius) {
  CatalogStar* nearest = nullptr;
  double best = kSearchRadii * radius;
  for (auto& entry : stars) {
    CatalogStar& star = StarOf(entry);
    const double separation = AngularSeparationArcsec(ra, dec, star.ra, star.dec);
    // Until a star is found, best is the search limit, which still counts as inside; afterwards it
    // is the nearest distance, and a tie keeps the earlier star. A radius of 2 gives a limit of 10
    // arcseconds.
    if (nearest ? separation < best : separation <= best) {
      nearest = &star;
      best = separation;
    }
  }
  return nearest;
}

void ReseedWithTime() {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
}

}  // namespace

void ClearCatalogStarList(CatalogStarList& stars) {
  stars.clear();
}

void FilterCatalogStarsByFlags(CatalogStarList& stars, CatalogStarRefs& picked,
                               std::uint16_t mask) {
  picked.clear();
  for (CatalogStar& star : stars)
    if (star.flags & mask) picked.push_back(&star);
}

void CopyCatalogStarList(const CatalogStarList& source, CatalogStarList& target) {
  // A list must not be assigned from its own iterators.
  if (&source == &target) return;
  target.assign(source.begin(), source.end());
}

StarCatalog CopyStarCatalog(const StarCatalog& source) {
  StarCatalog copy(source.status, source.frames);
  CopyCatalogStarList(source.stars, copy.stars);
  FilterCatalogStarsByFlags(copy.stars, copy.usableStars, kStarFromCatalog);
  FilterCatalogStarsByFlags(copy.stars, copy.photometryStars, kStarInMagnitudeLimits);
  copy.settings = source.settings;
  copy.gaiaColour = source.gaiaColour;
  return copy;
}

void ShuffleCatalogStars(CatalogStarList& stars, int mode) {
  std::vector<CatalogStarList::iterator> order;
  order.reserve(stars.size());
  for (auto it = stars.begin(); it != stars.end(); ++it) order.push_back(it);
  if (mode == 0) std::srand(kRepeatableSeed);
  if (mode == 1) ReseedWithTime();
  // The partner index is below i, never i itself, which is what moves every star. With 0 1 2 and
  // draws of 0, i = 2 gives 2 1 0 and i = 1 gives 1 2 0. Lists of 0 or 1 stars skip the loop.
  for (std::size_t i = order.size(); i-- > 1;)
    std::swap(order[i], order[static_cast<std::size_t>(std::rand()) % i]);
  ReseedWithTime();
  CatalogStarList shuffled;
  // Splicing keeps the iterators in order valid while stars empties node by node.
  for (const auto& it : order) shuffled.splice(shuffled.end(), stars, it);
  stars.swap(shuffled);
}

void TrimCatalogStarList(CatalogStarList& stars, std::size_t count) {
  while (stars.size() > count) stars.pop_back();
}

CatalogStar* FindNearestCatalogStar(CatalogStarList& stars, double ra, double dec, double radius) {
  return NearestIn(stars, ra, dec, radius);
}

CatalogStar* FindNearestCatalogStar(const CatalogStarRefs& stars, double ra, double dec,
                                    double radius) {
  return NearestIn(stars, ra, dec, radius);
}
