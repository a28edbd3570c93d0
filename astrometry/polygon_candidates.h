#pragma once
// Reference polygons filed by shape key, and the pairing of a target polygon with the reference
// polygons of its bucket.

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "astrometry/star_polygon.h"

struct PolygonTolerances {
  double perimeter = 10.0;         // px
  double sideRatio = 0.5;          // per cent
  double maxVertexResidual = 2.0;  // px
};

// Refers to polygons owned elsewhere.
struct PolygonPair {
  const StarPolygon* reference = nullptr;
  const StarPolygon* target = nullptr;
  double ratio = 0.0;         // mean reference side / target side
  double deviationSum = 0.0;  // per cent
};

// Only keys in use take memory; the polygons must outlive the table.
class PolygonHashTable {
 public:
  explicit PolygonHashTable(std::span<const StarPolygon> polygons);
  // Polygons of the key in list order.
  std::span<const StarPolygon* const> Bucket(std::int32_t key) const;

 private:
  std::unordered_map<std::int32_t, std::vector<const StarPolygon*>> buckets_;
};

void FindPolygonCandidates(const PolygonTolerances& tolerances, const PolygonHashTable& table,
                           const StarPolygon& target, std::vector<PolygonPair>& candidates);
