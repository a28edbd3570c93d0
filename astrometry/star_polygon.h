#pragma once
// Triangles of bright stars as shape descriptors: building them from a star list, their shape
// hash key and the vertex operations of the pair verification.

#include <cstdint>
#include <span>
#include <vector>

#include "astrometry/star_measurement.h"

inline constexpr double kMinLongestSide = 25.0;
inline constexpr double kMaxLongestSide = 2000.0;

// Vertices form a ring in array order: vertex 0 carries the longest side and side i is vertex
// i's nextDistance.
struct StarPolygon {
  std::vector<StarMeasurement> vertices;
  double perimeter = 0.0;
  double centroidX = 0.0;
  double centroidY = 0.0;

  double Side(std::size_t i) const { return vertices[i].nextDistance; }
};

struct PolygonCentre {
  double x = 0.0;
  double y = 0.0;
};

struct LongestSideLimits {
  double minimum = kMinLongestSide;
  double maximum = kMaxLongestSide;
};

// Writes angles, ring distances into stars a, b and c; appends the triangle when its longest
// side lies within limits.
void AddTrianglePolygon(std::span<StarMeasurement> stars, std::int32_t a, std::int32_t b,
                        std::int32_t c, std::vector<StarPolygon>& polygons,
                        LongestSideLimits limits);
// Every triangle i < j < k in lexicographic order.
std::vector<StarPolygon> BuildTrianglePolygons(std::span<StarMeasurement> stars,
                                               LongestSideLimits limits);
// 0..14999999, or -1 for a shape outside the key's range.
std::int32_t PolygonHashKey(const StarPolygon& polygon);

// Recomputes the ring distances, perimeter and centroid from the vertex positions.
StarPolygon CopyPolygonVertices(const StarPolygon& polygon);
void PolygonCentroid(StarPolygon& polygon);
void CentrePolygon(StarPolygon& polygon);
void ScalePolygon(StarPolygon& polygon, double factor);
// Degrees in [0, 360) about the origin.
void ComputeVertexAngles(StarPolygon& polygon);
void RotatePolygon(StarPolygon& polygon, double angle, PolygonCentre centre);
