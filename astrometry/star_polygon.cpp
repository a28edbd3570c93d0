/*
 * Turns star triples into triangles whose vertex order doesn't depend on the order of the stars,
 * and reduces their shape to an integer key. Building sorts the vertices by angle about the
 * centroid, then rotates the ring so that the longest side comes first; the key relies on that
 * order. The vertex operations below change positions or angles only, so ring distances, perimeter
 * and centroid go stale until CopyPolygonVertices derives them again.
 */
#include "astrometry/star_polygon.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

double Distance(const StarMeasurement& a, const StarMeasurement& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

void SetRingDistances(std::span<StarMeasurement> ring) {
  const std::size_t n = ring.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero at i = 0.
    ring[i].prevDistance = Distance(ring[i], ring[(i + n - 1) % n]);
    ring[i].nextDistance = Distance(ring[i], ring[(i + 1) % n]);
  }
}

// value truncated, or -1 outside 0..limit.
std::int32_t KeyDigit(double value, double limit) {
  const double digit = std::trunc(value);
  // Written as a negated range test so that NaN also gives -1.
  if (!(digit >= 0.0 && digit <= limit)) return -1;
  return static_cast<std::int32_t>(digit);
}

}  // namespace

void AddTrianglePolygon(std::span<StarMeasurement> stars, std::int32_t a, std::int32_t b,
                        std::int32_t c, std::vector<StarPolygon>& polygons,
                        LongestSideLimits limits) {
  // Pointers into the list: a star shared by several triangles ends up with the values of the last
  // one, while stored polygons keep their own vertex copies.
  std::array<StarMeasurement*, 3> ring = {&stars[a], &stars[b], &stars[c]};
  const double mx = (ring[0]->x + ring[1]->x + ring[2]->x) / 3.0;
  const double my = (ring[0]->y + ring[1]->y + ring[2]->y) / 3.0;
  for (StarMeasurement* s : ring) s->angle = std::atan2(s->y - my, s->x - mx);
  std::stable_sort(
      ring.begin(), ring.end(),
      [](const StarMeasurement* p, const StarMeasurement* q) { return p->angle < q->angle; });
  std::size_t start = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    ring[i]->prevDistance = Distance(*ring[i], *ring[(i + 2) % 3]);
    ring[i]->nextDistance = Distance(*ring[i], *ring[(i + 1) % 3]);
    // Strictly greater, so of equal longest sides the one at the smaller angle wins.
    if (ring[i]->nextDistance > ring[start]->nextDistance) start = i;
  }
  const double longest = ring[start]->nextDistance;
  // Both limits are inclusive. The stars have already been written to when a triangle is rejected.
  if (longest < limits.minimum || longest > limits.maximum) return;
  StarPolygon polygon;
  for (std::size_t i = 0; i < 3; ++i) {
    polygon.vertices.push_back(*ring[(start + i) % 3]);
    polygon.perimeter += polygon.vertices.back().nextDistance;
  }
  polygon.centroidX = mx;
  polygon.centroidY = my;
  polygons.push_back(std::move(polygon));
}

// Tries n(n - 1)(n - 2) / 6 triples, 120 for 10 stars, so the list should be short.
std::vector<StarPolygon> BuildTrianglePolygons(std::span<StarMeasurement> stars,
                                               LongestSideLimits limits) {
  std::vector<StarPolygon> polygons;
  const auto n = static_cast<std::int32_t>(stars.size());
  for (std::int32_t i = 0; i < n; ++i) {
    for (std::int32_t j = i + 1; j < n; ++j) {
      for (std::int32_t k = j + 1; k < n; ++k) AddTrianglePolygon(stars, i, j, k, polygons, limits);
    }
  }
  return polygons;
}

// Packs three digits: a is the perimeter in 10 px steps, c the longest side as 20 to 49 percent of
// it, d the second side as a percentage of the longest. Sides 42.43, 31.62 and 40 give a = 11, c =
// 37 - 20 = 17 and d = 74.
std::int32_t PolygonHashKey(const StarPolygon& polygon) {
  const double p = polygon.perimeter;
  const double s0 = polygon.Side(0);
  const std::int32_t a = KeyDigit(p / 10.0, 4999);
  // The inner trunc must come before the subtraction: 19.5 percent gives 19 - 20 = -1 and is
  // refused, whereas -0.5 would truncate to 0 and pass.
  const std::int32_t c = a < 0 ? -1 : KeyDigit(std::trunc(100.0 * s0 / p) - 20.0, 29);
  const std::int32_t d = c < 0 ? -1 : KeyDigit(100.0 * polygon.Side(1) / s0, 99);
  if (d < 0) return -1;
  return (30 * d + c) * 5000 + a;
}

StarPolygon CopyPolygonVertices(const StarPolygon& polygon) {
  StarPolygon copy;
  copy.vertices = polygon.vertices;
  SetRingDistances(copy.vertices);
  for (const StarMeasurement& v : copy.vertices) copy.perimeter += v.nextDistance;
  PolygonCentroid(copy);
  return copy;
}

// Needs at least one vertex, as the sums are divided by the count.
void PolygonCentroid(StarPolygon& polygon) {
  double sx = 0.0;
  double sy = 0.0;
  for (const StarMeasurement& v : polygon.vertices) {
    sx += v.x;
    sy += v.y;
  }
  const auto n = static_cast<double>(polygon.vertices.size());
  polygon.centroidX = sx / n;
  polygon.centroidY = sy / n;
}

// centroidX and centroidY keep the old position, so a second call would shift the vertices again.
void CentrePolygon(StarPolygon& polygon) {
  for (StarMeasurement& v : polygon.vertices) {
    v.x -= polygon.centroidX;
    v.y -= polygon.centroidY;
  }
}

// Scales about the origin, which is the polygon's own centre only after CentrePolygon.
void ScalePolygon(StarPolygon& polygon, double factor) {
  for (StarMeasurement& v : polygon.vertices) {
    v.x *= factor;
    v.y *= factor;
  }
}

void ComputeVertexAngles(StarPolygon& polygon) {
  for (StarMeasurement& v : polygon.vertices) {
    // fmod keeps the sign of its argument, so 720 is added first: -90 becomes 630, then 270.
    v.angle = std::fmod(std::atan2(v.y, v.x) * kDegreesPerRadian + 720.0, 360.0);
  }
}

// The angle is in radians. The y axis is flipped going in and out, so a positive angle turns
// counter-clockwise in an image whose y grows downwards, and lowers the angles of
// ComputeVertexAngles.
void RotatePolygon(StarPolygon& polygon, double angle, PolygonCentre centre) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  for (StarMeasurement& v : polygon.vertices) {
    const double u = v.x - centre.x;
    const double w = centre.y - v.y;
    v.x = centre.x + u * c - w * s;
    v.y = centre.y - (u * s + w * c);
  }
}
