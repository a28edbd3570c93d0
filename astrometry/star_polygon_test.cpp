/*
 * Follows triangles from star positions through to a verified transform. Early tests pin the side
 * limits, ring order and hash key; the candidate test feeds polygons that have sides but no
 * positions; the last test rotates and shifts a triangle and expects the estimate to undo it.
 * Expected values are worked out from the geometry, so a change of ring order or key layout shows
 * up here first.
 */
#include "astrometry/star_polygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "astrometry/polygon_candidates.h"
#include "astrometry/similarity_transform.h"

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

struct Corner {
  double x, y;
};

std::vector<StarMeasurement> Stars(const std::vector<Corner>& corners) {
  std::vector<StarMeasurement> stars;
  for (const Corner& c : corners) {
    StarMeasurement s;
    s.x = c.x;
    s.y = c.y;
    stars.push_back(s);
  }
  return stars;
}

// The local star list can go out of scope because the returned polygons hold copies of their
// vertices.
std::vector<StarPolygon> Triangles(const std::vector<Corner>& corners,
                                   LongestSideLimits limits = {}) {
  std::vector<StarMeasurement> stars = Stars(corners);
  return BuildTrianglePolygons(stars, limits);
}

// A polygon given by its sides only, as the candidate search sees it.
StarPolygon Sides(std::initializer_list<double> sides) {
  StarPolygon p;
  for (double s : sides) {
    StarMeasurement v;
    v.nextDistance = s;
    p.vertices.push_back(v);
    p.perimeter += s;
  }
  return p;
}

TEST(StarPolygon, KeepsTrianglesByLongestSide) {
  struct Case {
    double longest;
    // The base from (100, 100) is the longest side in these cases; at 24.9 px the others are about
    // 11.2 and 15.7 px. Both limits are inclusive.
    bool kept;
  } const cases[] = {{24.9, false}, {25.0, true}, {2000.0, true}, {2000.5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.longest);
    EXPECT_EQ(Triangles({{100, 100}, {100 + c.longest, 100}, {110, 105}}).size(), c.kept ? 1u : 0u);
  }
}

// By angle the ring is (0, 0), (40, 0), (10, 30) with next sides 40, 42.43 and 31.62, so it is
// rotated to start at (40, 0). The fourth star is not part of the triangle and must stay
// untouched.
TEST(StarPolygon, StartsAtTheLongestSideInAngleOrder) {
  std::vector<StarMeasurement> stars = Stars({{0, 0}, {40, 0}, {10, 30}, {500, 500}});
  std::vector<StarPolygon> polygons;
  AddTrianglePolygon(stars, 0, 1, 2, polygons, {});
  ASSERT_EQ(polygons.size(), 1u);
  const StarPolygon& p = polygons[0];
  EXPECT_DOUBLE_EQ(p.Side(0), std::hypot(30.0, 30.0));
  EXPECT_DOUBLE_EQ(p.Side(1), std::hypot(10.0, 30.0));
  EXPECT_DOUBLE_EQ(p.Side(2), 40.0);
  EXPECT_DOUBLE_EQ(p.vertices[0].x, 40.0);
  EXPECT_DOUBLE_EQ(p.vertices[0].prevDistance, 40.0);
  EXPECT_DOUBLE_EQ(p.perimeter, p.Side(0) + p.Side(1) + p.Side(2));
  EXPECT_DOUBLE_EQ(p.centroidX, 50.0 / 3.0);
  EXPECT_DOUBLE_EQ(stars[0].nextDistance, 40.0);
  EXPECT_DOUBLE_EQ(stars[2].angle, std::atan2(30 - 10.0, 10 - 50.0 / 3.0));
  EXPECT_DOUBLE_EQ(stars[3].nextDistance, 0.0);
}

// Equal longest sides give a second-side digit of 100, one past its limit of 99. The large
// triangle has a perimeter of about 50080 px, so its first digit would be 5008, past 4999.
TEST(StarPolygon, HashKeyOfTheShape) {
  struct Case {
    const char* name;
    std::vector<Corner> corners;
    std::int32_t key;
  } const cases[] = {
      {"sides 42.43, 31.62, 40", {{0, 0}, {40, 0}, {10, 30}}, (30 * 74 + 17) * 5000 + 11},
      {"two equal longest sides", {{0, 0}, {10, 0}, {5, 40}}, -1},
      {"perimeter over 50000 px", {{0, 0}, {25000, 0}, {12000, 1000}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Limits are widened because the 25000 px side would be dropped by the default maximum of
    // 2000.
    const auto polygons = Triangles(c.corners, {25, 60000});
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(PolygonHashKey(polygons[0]), c.key);
  }
}

// The key sees the third side only through the perimeter in 10 px steps, so 80 and 79.5 px share a
// bucket and the search itself has to compare the sides.
TEST(PolygonCandidates, PairsSameShapesOfTheBucket) {
  struct Case {
    const char* name;
    StarPolygon reference;
    StarPolygon target;
    bool paired;
    double deviationSum;
  } const cases[] = {
      {"same shape", Sides({100, 95, 80}), Sides({100, 95, 80}), true, 0},
      {"one side 0.4 % off", Sides({100, 95, 80}), Sides({100, 95, 80 / 1.004}), true, 0.4},
      {"one side 0.6 % off", Sides({100, 95, 80}), Sides({100, 95, 80 / 1.006}), false, 0},
      {"side of 5 px", Sides({30, 27.5, 5}), Sides({30, 27.5, 5}), true, 0},
      {"side under 5 px", Sides({30, 27.5, 4.9}), Sides({30, 27.5, 4.9}), false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Equal keys are required first, so that a missing pair means the sides were refused and not
    // that the buckets differed.
    ASSERT_EQ(PolygonHashKey(c.reference), PolygonHashKey(c.target));
    const PolygonHashTable table(std::span(&c.reference, 1));
    std::vector<PolygonPair> pairs;
    FindPolygonCandidates({}, table, c.target, pairs);
    ASSERT_EQ(pairs.size(), c.paired ? 1u : 0u);
    if (c.paired) {
      EXPECT_EQ(pairs[0].reference, &c.reference);
      EXPECT_NEAR(pairs[0].deviationSum, c.deviationSum, 1e-9);
      // The ratio is the mean of reference over target sides: 1, 1 and 1.004 give 1 + 0.4 / 300.
      EXPECT_NEAR(pairs[0].ratio, 1 + c.deviationSum / 300, 1e-9);
    }
  }
}

// The target triangle is the reference one rotated by `degrees` (vertex angles grow) about the
// image centre and shifted; the estimate must map it back.
TEST(SimilarityTransform, VerifiedPairMapsTargetOntoReference) {
  struct Case {
    const char* name;
    double degrees;
    double expectedDegrees;
    double residualPx;  // moves one target vertex
    bool valid;
  } const cases[] = {
      {"one vertex angle wraps", 0.5, 0.5, 0, true},
      {"two vertex angles wrap", 200, -160, 0, true},
      {"small turn back", -1.5, -1.5, 1.5, true},
      {"vertex 4.5 px off", -1.5, -1.5, 4.5, false},
  };
  const PolygonCentre centre = ImageCentre(1025, 769);
  // The centroid is (300, 200) and the vertex angles are about 359.8, 116.6 and 233 degrees.
  // Turning by 0.5 takes only the first past 360; turning by 200 takes the first and third.
  const std::vector<Corner> ref = {{350, 199.8255}, {280, 240}, {270, 160.1745}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StarPolygon moved = Triangles(ref)[0];
    // Negated because a positive RotatePolygon angle makes vertex angles shrink.
    RotatePolygon(moved, -c.degrees * kRadiansPerDegree, centre);
    std::vector<Corner> target;
    for (const StarMeasurement& v : moved.vertices) target.push_back({v.x + 3.25, v.y - 2.5});
    target[1].x += c.residualPx;
    // Both triangles are rebuilt from positions, and starting at the longest side puts matching
    // vertices at the same index, which the loop below relies on.
    const auto refPolygons = Triangles(ref);
    const auto targetPolygons = Triangles(target);
    const PolygonPair pair{&refPolygons[0], &targetPolygons[0], 1.0, 0.25};
    const auto transform = VerifyPolygonPair({}, pair, centre);
    ASSERT_EQ(transform.has_value(), c.valid);
    if (!c.valid) continue;
    EXPECT_EQ(transform->deviationSum, 0.25);
    // With a displaced vertex the fit can't be exact, so that case checks only that the pair is
    // accepted.
    if (c.residualPx != 0) continue;
    EXPECT_NEAR(transform->angle / kRadiansPerDegree, c.expectedDegrees, 1e-9);
    for (std::size_t i = 0; i < 3; ++i) {
      const StarMeasurement& q = targetPolygons[0].vertices[i];
      const FramePoint p = ApplyTransform(*transform, centre, q.x, q.y);
      EXPECT_NEAR(p.x, refPolygons[0].vertices[i].x, 1e-9);
      EXPECT_NEAR(p.y, refPolygons[0].vertices[i].y, 1e-9);
      StarMeasurement star = q;
      TransformStarPosition(star, *transform, centre);
      EXPECT_EQ(star.x, p.x);
      // The seed is the transformed position truncated to whole pixels.
      EXPECT_EQ(star.seedY, static_cast<std::int32_t>(p.y));
    }
  }
}

}  // namespace
