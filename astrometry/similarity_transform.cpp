#include "astrometry/similarity_transform.h"

#include <cmath>
#include <vector>

#include "imagemodel/wcs_solution.h"
#include "improc/list_statistics.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

StarPolygon CentredCopy(const StarPolygon& polygon) {
  StarPolygon copy = CopyPolygonVertices(polygon);
  CentrePolygon(copy);
  return copy;
}

// Median of the vertex angle differences, in degrees.
double RotationDegrees(StarPolygon& ref, StarPolygon& target) {
  ComputeVertexAngles(ref);
  ComputeVertexAngles(target);
  std::vector<double> deltas;
  for (std::size_t i = 0; i < target.vertices.size(); ++i) {
    deltas.push_back(target.vertices[i].angle - ref.vertices[i].angle);
  }
  return MedianOfList(deltas);
}

bool VerticesAgree(const StarPolygon& ref, const StarPolygon& target, double tolerance) {
  for (std::size_t i = 0; i < ref.vertices.size(); ++i) {
    const double d = std::hypot(ref.vertices[i].x - target.vertices[i].x,
                                ref.vertices[i].y - target.vertices[i].y);
    if (d > tolerance) return false;
  }
  return true;
}

}  // namespace

PolygonCentre ImageCentre(std::int32_t width, std::int32_t height) {
  return {width / 2 + kPixelCentre, height / 2 + kPixelCentre};
}

FramePoint ApplyTransform(const SimilarityTransform& transform, PolygonCentre centre, double x,
                          double y) {
  const double u = x + transform.dx - centre.x;
  const double v = centre.y - y - transform.dy;
  const double c = std::cos(transform.angle);
  const double s = std::sin(transform.angle);
  return {centre.x + u * c - v * s, centre.y - (u * s + v * c)};
}

void TransformStarPosition(StarMeasurement& star, const SimilarityTransform& transform,
                           PolygonCentre centre) {
  const FramePoint p = ApplyTransform(transform, centre, star.x, star.y);
  star.x = p.x;
  star.y = p.y;
  star.seedX = static_cast<std::int32_t>(p.x);
  star.seedY = static_cast<std::int32_t>(p.y);
}

std::optional<SimilarityTransform> VerifyPolygonPair(const PolygonTolerances& tolerances,
                                                     const PolygonPair& pair,
                                                     PolygonCentre centre) {
  StarPolygon ref = CentredCopy(*pair.reference);
  StarPolygon target = CentredCopy(*pair.target);
  ScalePolygon(target, pair.ratio);
  const double angle = RotationDegrees(ref, target) * kRadiansPerDegree;
  RotatePolygon(target, angle, {0.0, 0.0});
  if (!VerticesAgree(ref, target, tolerances.maxVertexResidual)) return std::nullopt;

  StarPolygon refAtPlace = CopyPolygonVertices(*pair.reference);
  StarPolygon targetAtPlace = CopyPolygonVertices(*pair.target);
  ScalePolygon(targetAtPlace, pair.ratio);
  RotatePolygon(targetAtPlace, angle, centre);
  PolygonCentroid(targetAtPlace);
  const double gx = refAtPlace.centroidX;
  const double gy = refAtPlace.centroidY;
  const double hx = targetAtPlace.centroidX;
  const double hy = targetAtPlace.centroidY;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  return SimilarityTransform{pair.deviationSum,
                             pair.ratio,
                             angle,
                             (gx - hx) * c + (hy - gy) * s,
                             (gx - hx) * s - (hy - gy) * c,
                             true};
}
