#include "astrometry/transform_choice.h"

#include <algorithm>
#include <cmath>

#include "improc/list_statistics.h"

namespace {

constexpr std::int32_t kCacheCell = 8;
constexpr std::int32_t kRefineBox = 7;

FramePoint RefineOnPixels(const PixelFrame& pixels, std::int32_t x, std::int32_t y) {
  const StarPosition coarse = Centroid5x5(pixels, x, y);
  FramePoint refined{coarse.x, coarse.y};
  CentroidResult fit;
  const BoxCentroid box = CentroidInBox(pixels, static_cast<std::int32_t>(coarse.x),
                                        static_cast<std::int32_t>(coarse.y), fit, kRefineBox);
  if (box.fitted) refined = {fit.x, fit.y};
  return refined;
}

std::int32_t ScoreTolerance(std::int32_t top) {
  if (top < 4) return 0;
  return static_cast<std::int32_t>(std::max(2.0, 0.05 * top));
}

// Ring positions of radius r in walking order: top row, right column, bottom row, left column.
template <typename Visit>
bool WalkRing(std::int32_t x0, std::int32_t y0, std::int32_t r, Visit visit) {
  for (std::int32_t x = x0 - r; x <= x0 + r; ++x)
    if (visit(x, y0 - r)) return true;
  for (std::int32_t y = y0 - r + 1; y <= y0 + r; ++y)
    if (visit(x0 + r, y)) return true;
  for (std::int32_t x = x0 + r - 1; x >= x0 - r; --x)
    if (visit(x, y0 + r)) return true;
  for (std::int32_t y = y0 + r - 1; y >= y0 - r + 1; --y)
    if (visit(x0 - r, y)) return true;
  return false;
}

}  // namespace

StarPositionCache::StarPositionCache(const PixelFrame& referencePixels)
    : pixels_(referencePixels),
      columns_(referencePixels.width / kCacheCell + 1),
      cells_(static_cast<std::size_t>(columns_) *
             static_cast<std::size_t>(referencePixels.height / kCacheCell + 1)) {}

FramePoint StarPositionCache::RefinedPosition(std::int32_t x, std::int32_t y) {
  const std::lock_guard guard(lock_);
  FramePoint& cell = cells_[static_cast<std::size_t>(y / kCacheCell) * columns_ + x / kCacheCell];
  if (cell.x == 0.0 && cell.y == 0.0) cell = RefineOnPixels(pixels_, x, y);
  return cell;
}

std::vector<std::int16_t> BuildReferenceStarMap(std::span<const StarMeasurement> stars,
                                                std::int32_t width, std::int32_t height) {
  std::vector<std::int16_t> map(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (const StarMeasurement& s : stars) {
    if (s.seedX < 0 || s.seedY < 0 || s.seedX >= width || s.seedY >= height || s.sum < 1) continue;
    map[static_cast<std::size_t>(s.seedY) * width + s.seedX] =
        static_cast<std::int16_t>(100.0 * std::log10(static_cast<double>(s.sum)));
  }
  return map;
}

std::optional<IntegerPosition> FindNearestMapStar(std::span<const std::int16_t> map,
                                                  std::int32_t width, std::int32_t height,
                                                  std::int32_t x, std::int32_t y) {
  std::optional<IntegerPosition> found;
  const auto visit = [&](std::int32_t px, std::int32_t py) {
    if (px < 0 || py < 0 || px >= width || py >= height) return false;
    if (map[static_cast<std::size_t>(py) * width + px] == 0) return false;
    found = IntegerPosition{px, py};
    return true;
  };
  if (visit(x, y)) return found;
  for (std::int32_t r = 1; r <= kMapSearchRadius; ++r) {
    if (WalkRing(x, y, r, visit)) return found;
  }
  return std::nullopt;
}

TransformMatches CountTransformMatches(const SimilarityTransform& transform,
                                       StarPositionCache& cache,
                                       std::span<const std::int16_t> starMap,
                                       std::span<const StarMeasurement> targetStars,
                                       std::int32_t width, std::int32_t height) {
  const PolygonCentre centre = ImageCentre(width, height);
  std::vector<double> distances;
  for (const StarMeasurement& star : targetStars) {
    const FramePoint p = ApplyTransform(transform, centre, star.x, star.y);
    const auto hit = FindNearestMapStar(starMap, width, height, static_cast<std::int32_t>(p.x),
                                        static_cast<std::int32_t>(p.y));
    if (!hit) continue;
    const FramePoint ref = cache.RefinedPosition(hit->x, hit->y);
    distances.push_back(std::hypot(p.x - ref.x, p.y - ref.y));
  }
  const auto matches = static_cast<std::int32_t>(distances.size());
  return {matches, MedianOfList(distances)};
}

bool TransformScoreKeeper::Offer(TransformMatches score) {
  const std::int32_t tolerance = ScoreTolerance(std::max(score.matches, matches_));
  const bool better = std::abs(score.matches - matches_) <= tolerance
                          ? score.medianDistance <= median_
                          : score.matches > matches_;
  if (any_ && !better) return false;
  any_ = true;
  matches_ = score.matches;
  median_ = score.medianDistance;
  return true;
}

std::optional<SimilarityTransform> ChooseTransform(const PolygonTolerances& tolerances,
                                                   std::span<const PolygonPair> candidates,
                                                   std::span<const StarMeasurement> targetStars,
                                                   StarPositionCache& cache,
                                                   std::span<const std::int16_t> starMap,
                                                   std::int32_t width, std::int32_t height) {
  const PolygonCentre centre = ImageCentre(width, height);
  std::vector<SimilarityTransform> verified;
  for (const PolygonPair& pair : candidates) {
    if (auto transform = VerifyPolygonPair(tolerances, pair, centre))
      verified.push_back(*transform);
  }
  if (verified.empty()) return std::nullopt;
  std::stable_sort(verified.begin(), verified.end(),
                   [](const SimilarityTransform& a, const SimilarityTransform& b) {
                     return a.deviationSum < b.deviationSum;
                   });
  if (verified.size() > kMaxScoredTransforms) verified.resize(kMaxScoredTransforms);
  TransformScoreKeeper keeper;
  SimilarityTransform best;
  for (const SimilarityTransform& transform : verified) {
    const TransformMatches score =
        CountTransformMatches(transform, cache, starMap, targetStars, width, height);
    if (keeper.Offer(score)) best = transform;
  }
  return best;
}
