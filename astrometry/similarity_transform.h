#pragma once
// The rotation and shift that maps target positions into the reference frame, and its estimate
// from one pair of polygons of the same shape.

#include <cstdint>
#include <optional>

#include "astrometry/polygon_candidates.h"
#include "astrometry/star_polygon.h"

struct SimilarityTransform {
  double deviationSum = 0.0;
  double scale = 1.0;  // carried, never applied
  double angle = 0.0;  // radians
  double dx = 0.0;
  double dy = 0.0;
  bool valid = false;
};

struct FramePoint {
  double x = 0.0;
  double y = 0.0;
};

// The centre of pixel (width / 2, height / 2), integer division, as a star position: the point
// the registration kernels turn about.
PolygonCentre ImageCentre(std::int32_t width, std::int32_t height);
// Shift by (dx, dy), then rotate about the centre.
FramePoint ApplyTransform(const SimilarityTransform& transform, PolygonCentre centre, double x,
                          double y);
// Writes the transformed position into the star's x, y and its truncation into seedX, seedY.
void TransformStarPosition(StarMeasurement& star, const SimilarityTransform& transform,
                           PolygonCentre centre);
std::optional<SimilarityTransform> VerifyPolygonPair(const PolygonTolerances& tolerances,
                                                     const PolygonPair& pair, PolygonCentre centre);
