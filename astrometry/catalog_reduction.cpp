/*
 * Thins a loaded star list in place, either by the frame's edges alone or down to one star per
 * square cell. Both ways share one pass that deletes each refused star and reports progress. The
 * cell variant moves survivors into per-cell lists and splices the winners back, so a star that
 * stays keeps its address, while pointers to deleted stars dangle.
 */
#include "astrometry/catalog_reduction.h"

#include <cmath>
#include <vector>

#include "astrometry/generic_progress.h"

namespace {

constexpr std::size_t kStarsPerStep = 10000;
// Stars without a band magnitude in the limits lose against those with one.
constexpr double kNoBandPenalty = 300.0;

struct Pixel {
  double x = 0.0, y = 0.0;
};

std::optional<Pixel> RoundedPixel(const WCSSolution& solution, const CatalogStar& star, int width,
                                  int height) {
  double ra = std::fmod(star.ra, 360.0);
  if (ra < 0.0) ra += 360.0;
  const PixelPosition p = solution.SkyToPixel(ra, star.dec);
  const Pixel at{std::trunc(p.x + 0.5), std::trunc(p.y + 0.5)};
  // The negated form also refuses a NaN pixel, which fails every comparison. At width 600 an x of
  // 599.4 becomes 599 and stays, while 599.5 becomes 600 and goes.
  if (!(at.x >= 0.0 && at.y >= 0.0 && at.x < width && at.y < height)) return std::nullopt;
  return at;
}

// Calls keep(star) for every star in order; a star it refuses is deleted.
template <typename Keep>
void Sift(const GenericProgress& progress, CatalogStarList& stars, Keep keep) {
  std::size_t done = 0;
  for (auto it = stars.begin(); it != stars.end();) {
    // Fetched before keep runs, which may splice the node into another list, where its successor
    // is no longer one of stars.
    auto next = std::next(it);
    if (!keep(it)) stars.erase(it);
    if (++done % kStarsPerStep == 0) progress.SetPosition(static_cast<int>(done / kStarsPerStep));
    it = next;
  }
}

void KeepBrightestPerCell(const GenericProgress& progress, CatalogStarList& stars,
                          const WCSSolution& solution, int width, int height, int region) {
  // Integer division leaves out partial cells at the far edges: height 400 with region 150 gives 2
  // rows, so y from 300 on is dropped. The region must be above 0.
  const int columns = width / region, rows = height / region;
  std::vector<CatalogStarList> cells(static_cast<std::size_t>(columns) * rows);
  Sift(progress, stars, [&](CatalogStarList::iterator star) {
    const std::optional<Pixel> at = RoundedPixel(solution, *star, width, height);
    if (!at) return false;
    const int cx = static_cast<int>(at->x) / region, cy = static_cast<int>(at->y) / region;
    if (cx >= columns || cy >= rows) return false;
    if (!(star->flags & kStarInMagnitudeLimits)) star->magnitude += kNoBandPenalty;
    CatalogStarList& cell = cells[static_cast<std::size_t>(cx) * rows + cy];
    cell.splice(cell.end(), stars, star);
    return true;
  });
  stars.clear();
  for (CatalogStarList& cell : cells) {
    if (cell.empty()) continue;
    // Faintest first; the sort is stable, so among equals the later star ends up at the back.
    cell.sort([](const CatalogStar& a, const CatalogStar& b) { return a.magnitude > b.magnitude; });
    CatalogStar& brightest = cell.back();
    // Takes back the penalty for the winner; the losers are destroyed with their cells.
    if (!(brightest.flags & kStarInMagnitudeLimits)) brightest.magnitude -= kNoBandPenalty;
    stars.splice(stars.end(), cell, std::prev(cell.end()));
  }
}

}  // namespace

void ReduceCatalogStars(const RunStatusPort& status, CatalogStarList& stars,
                        const WCSSolution& solution, int width, int height,
                        std::optional<int> region) {
  const GenericProgress progress(status, "Reducing Stars",
                                 static_cast<int>(stars.size() / kStarsPerStep + 1));
  if (region) {
    KeepBrightestPerCell(progress, stars, solution, width, height, *region);
    return;
  }
  Sift(progress, stars, [&](CatalogStarList::iterator star) {
    return RoundedPixel(solution, *star, width, height).has_value();
  });
}
