#pragma once
// Confirmation of candidate transforms by the other stars of the target, and the choice among
// them.

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "astrometry/polygon_candidates.h"
#include "astrometry/similarity_transform.h"
#include "astrometry/star_centroids.h"
#include "astrometry/star_measurement.h"
#include "improc/pixel_frame.h"

inline constexpr std::int32_t kMaxScoredTransforms = 21;
inline constexpr std::int32_t kMapSearchRadius = 7;

// Reference star positions refined on the reference pixels, at most once per 8-pixel cell;
// shared by threads. The pixels must outlive the cache.
class StarPositionCache {
 public:
  explicit StarPositionCache(const PixelFrame& referencePixels);
  FramePoint RefinedPosition(std::int32_t x, std::int32_t y);

 private:
  PixelFrame pixels_;
  std::int32_t columns_;
  std::vector<FramePoint> cells_;  // (0, 0) is empty
  std::mutex lock_;
};

// One value per pixel: truncate(100 log10(flux)) at each star's rounded position, else 0.
std::vector<std::int16_t> BuildReferenceStarMap(std::span<const StarMeasurement> stars,
                                                std::int32_t width, std::int32_t height);
// The nearest marked pixel in square rings up to kMapSearchRadius.
std::optional<IntegerPosition> FindNearestMapStar(std::span<const std::int16_t> map,
                                                  std::int32_t width, std::int32_t height,
                                                  std::int32_t x, std::int32_t y);

struct TransformMatches {
  std::int32_t matches = 0;
  double medianDistance = 0.0;
};

TransformMatches CountTransformMatches(const SimilarityTransform& transform,
                                       StarPositionCache& cache,
                                       std::span<const std::int16_t> starMap,
                                       std::span<const StarMeasurement> targetStars,
                                       std::int32_t width, std::int32_t height);

// Keeps the best of the scored transforms: more matches win beyond a tolerance, a smaller
// median distance within it.
class TransformScoreKeeper {
 public:
  // True when the offered score becomes the best.
  bool Offer(TransformMatches score);

 private:
  bool any_ = false;
  std::int32_t matches_ = 0;
  double median_ = 1e9;
};

std::optional<SimilarityTransform> ChooseTransform(const PolygonTolerances& tolerances,
                                                   std::span<const PolygonPair> candidates,
                                                   std::span<const StarMeasurement> targetStars,
                                                   StarPositionCache& cache,
                                                   std::span<const std::int16_t> starMap,
                                                   std::int32_t width, std::int32_t height);
