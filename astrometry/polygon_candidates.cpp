#include "astrometry/polygon_candidates.h"

#include <cmath>
#include <optional>

namespace {

constexpr double kMinTargetSide = 5.0;

std::optional<PolygonPair> ComparePolygons(const PolygonTolerances& tolerances,
                                           const StarPolygon& ref, const StarPolygon& target) {
  if (std::abs(ref.perimeter - target.perimeter) > tolerances.perimeter) return std::nullopt;
  if (target.Side(0) < kMinTargetSide) return std::nullopt;
  const double h = ref.Side(0) / target.Side(0);
  PolygonPair pair{&ref, &target, h, 0.0};
  const std::size_t n = target.vertices.size();
  for (std::size_t i = 1; i < n; ++i) {
    if (target.Side(i) < kMinTargetSide) return std::nullopt;
    const double r = ref.Side(i) / target.Side(i);
    const double deviation = 100.0 * std::abs(r - h) / h;
    if (deviation > tolerances.sideRatio) return std::nullopt;
    pair.ratio += r;
    pair.deviationSum += deviation;
  }
  pair.ratio /= static_cast<double>(n);
  return pair;
}

}  // namespace

PolygonHashTable::PolygonHashTable(std::span<const StarPolygon> polygons) {
  for (const StarPolygon& polygon : polygons) {
    const std::int32_t key = PolygonHashKey(polygon);
    if (key >= 0) buckets_[key].push_back(&polygon);
  }
}

std::span<const StarPolygon* const> PolygonHashTable::Bucket(std::int32_t key) const {
  const auto found = buckets_.find(key);
  if (found == buckets_.end()) return {};
  return found->second;
}

void FindPolygonCandidates(const PolygonTolerances& tolerances, const PolygonHashTable& table,
                           const StarPolygon& target, std::vector<PolygonPair>& candidates) {
  const std::int32_t key = PolygonHashKey(target);
  if (key < 0) return;
  for (const StarPolygon* ref : table.Bucket(key)) {
    if (ref->vertices.size() != target.vertices.size()) continue;
    if (auto pair = ComparePolygons(tolerances, *ref, target)) candidates.push_back(*pair);
  }
}
