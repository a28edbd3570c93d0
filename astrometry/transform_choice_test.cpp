#include "astrometry/transform_choice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "astrometry/polygon_candidates.h"
#include "astrometry/star_polygon.h"

namespace {

constexpr std::int32_t kWidth = 1024;
constexpr std::int32_t kHeight = 768;
constexpr double kSigma = 1.6;

StarMeasurement StarAt(double x, double y, std::int32_t flux) {
  StarMeasurement s;
  s.x = x;
  s.y = y;
  s.sum = flux;
  s.seedX = static_cast<std::int32_t>(x + 0.5);
  s.seedY = static_cast<std::int32_t>(y + 0.5);
  return s;
}

// Gaussian stars on a flat sky; a star at position x has its peak on pixel index x - 0.5.
std::vector<std::uint16_t> RenderStars(std::span<const StarMeasurement> stars) {
  std::vector<double> sky(static_cast<std::size_t>(kWidth) * kHeight, 200.0);
  for (const StarMeasurement& s : stars) {
    const double amplitude = 500.0 + s.sum / 4.0;
    const auto cx = static_cast<std::int32_t>(s.x);
    const auto cy = static_cast<std::int32_t>(s.y);
    for (std::int32_t y = std::max(cy - 8, 0); y <= std::min(cy + 8, kHeight - 1); ++y) {
      for (std::int32_t x = std::max(cx - 8, 0); x <= std::min(cx + 8, kWidth - 1); ++x) {
        const double dx = x - (s.x - 0.5);
        const double dy = y - (s.y - 0.5);
        sky[static_cast<std::size_t>(y) * kWidth + x] +=
            amplitude * std::exp(-(dx * dx + dy * dy) / (kSigma * kSigma));
      }
    }
  }
  std::vector<std::uint16_t> pixels;
  for (double v : sky) pixels.push_back(static_cast<std::uint16_t>(std::min(v, 65535.0)));
  return pixels;
}

TEST(TransformChoice, NearestMapStarWalksSquareRings) {
  struct Case {
    const char* name;
    std::vector<IntegerPosition> marked;
    IntegerPosition start;
    bool found;
    IntegerPosition expected;
  } const cases[] = {
      {"on the star", {{50, 50}, {51, 50}}, {50, 50}, true, {50, 50}},
      {"ring 7 corner", {{57, 57}}, {50, 50}, true, {57, 57}},
      {"8 px in both axes", {{58, 58}}, {50, 50}, false, {}},
      {"right column before left", {{49, 50}, {51, 51}}, {50, 50}, true, {51, 51}},
      {"bottom row before left column", {{49, 50}, {49, 51}}, {50, 50}, true, {49, 51}},
      {"top row first", {{51, 51}, {51, 49}}, {50, 50}, true, {51, 49}},
      {"ring partly off the frame", {{0, 0}}, {3, 2}, true, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::int16_t> map(100 * 80);
    for (const IntegerPosition& p : c.marked) map[p.y * 100 + p.x] = 300;
    const auto hit = FindNearestMapStar(map, 100, 80, c.start.x, c.start.y);
    ASSERT_EQ(hit.has_value(), c.found);
    if (hit) {
      EXPECT_EQ(hit->x, c.expected.x);
      EXPECT_EQ(hit->y, c.expected.y);
    }
  }
}

TEST(TransformChoice, ScoreKeeperWeighsMatchesAgainstMedian) {
  struct Offer {
    TransformMatches score;
    bool becomesBest;
  };
  const std::vector<std::vector<Offer>> sequences = {
      {{{10, 0.8}, true}, {{11, 0.5}, true}, {{14, 0.9}, true}},
      {{{10, 0.8}, true}, {{11, 0.9}, false}, {{8, 0.7}, true}},
      {{{3, 0.5}, true}, {{2, 0.1}, false}, {{4, 0.9}, false}, {{6, 0.9}, true}},
      {{{0, 2e9}, true}, {{0, 0.0}, true}},
  };
  for (std::size_t i = 0; i < sequences.size(); ++i) {
    SCOPED_TRACE(i);
    TransformScoreKeeper keeper;
    for (const Offer& o : sequences[i]) EXPECT_EQ(keeper.Offer(o.score), o.becomesBest);
  }
}

TEST(TransformChoice, CountsTargetStarsNearRefinedReferenceStars) {
  const std::vector<StarMeasurement> refs = {
      StarAt(100.5, 200.5, 40000), StarAt(300.25, 120.75, 30000), StarAt(700.5, 600.5, 20000)};
  const std::vector<std::uint16_t> pixels = RenderStars(refs);
  StarPositionCache cache(PixelFrame{pixels, kWidth, kHeight});
  const std::vector<std::int16_t> map = BuildReferenceStarMap(refs, kWidth, kHeight);
  std::vector<StarMeasurement> targets;
  for (const StarMeasurement& r : refs) targets.push_back(StarAt(r.x + 0.3, r.y - 0.4, 1));
  targets.push_back(StarAt(900, 100, 1));
  for (int round = 0; round < 2; ++round) {
    const TransformMatches m =
        CountTransformMatches(SimilarityTransform{}, cache, map, targets, kWidth, kHeight);
    EXPECT_EQ(m.matches, 3);
    EXPECT_NEAR(m.medianDistance, 0.5, 0.01);
  }
}

// The reference field and a target of the same sky, turned about the image centre and shifted,
// with a few stars only on one side.
struct FieldCase {
  const char* name;
  double degrees;
  double shiftX;
  double shiftY;
  std::int32_t targetLimit;  // stars kept in the target list
};

struct Point {
  double x, y;
};

Point TargetOf(const FieldCase& c, double x, double y) {
  const PolygonCentre centre = ImageCentre(kWidth, kHeight);
  const double a = c.degrees * std::numbers::pi / 180.0;
  const double u = x - centre.x;
  const double v = y - centre.y;
  return {centre.x + u * std::cos(a) - v * std::sin(a) + c.shiftX,
          centre.y + u * std::sin(a) + v * std::cos(a) + c.shiftY};
}

std::vector<StarMeasurement> Brightest(std::vector<StarMeasurement> stars, std::size_t n) {
  std::stable_sort(stars.begin(), stars.end(), CompareMeasurementSumDesc);
  if (stars.size() > n) stars.resize(n);
  return stars;
}

struct Field {
  std::vector<StarMeasurement> reference;
  std::vector<StarMeasurement> target;
};

Field MakeField(const FieldCase& c, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> ux(20, kWidth - 20), uy(20, kHeight - 20);
  std::uniform_int_distribution<std::int32_t> flux(2000, 60000);
  std::uniform_real_distribution<double> jitter(0.95, 1.05);
  std::vector<Point> sky;
  while (sky.size() < 160) {
    const Point p{ux(rng), uy(rng)};
    const bool crowded = std::any_of(sky.begin(), sky.end(), [&](const Point& q) {
      return std::hypot(p.x - q.x, p.y - q.y) < 12;
    });
    if (!crowded) sky.push_back(p);
  }
  // Stars 0-145 are common, 146-149 only in the reference, 150-154 only in the target, and
  // 155-159 (placed near the brightest) are lost from the target.
  Field f;
  for (std::size_t i = 0; i < sky.size(); ++i) {
    const std::int32_t value = i >= 155 ? 61000 : flux(rng);
    if (i < 150 || i >= 155) f.reference.push_back(StarAt(sky[i].x, sky[i].y, value));
    if (i >= 146 && i < 150) continue;
    if (i >= 155) continue;
    const Point t = i < 150 ? TargetOf(c, sky[i].x, sky[i].y) : sky[i];
    if (t.x < 0 || t.y < 0 || t.x >= kWidth || t.y >= kHeight) continue;
    f.target.push_back(StarAt(t.x, t.y, static_cast<std::int32_t>(value * jitter(rng))));
  }
  f.reference.resize(150);
  if (f.target.size() > static_cast<std::size_t>(c.targetLimit)) f.target.resize(c.targetLimit);
  return f;
}

std::optional<SimilarityTransform> EstimateTransform(Field& f,
                                                     const std::vector<std::uint16_t>& pixels) {
  constexpr std::size_t kPolygonStars = 40;
  std::vector<StarMeasurement> refStars = Brightest(f.reference, kPolygonStars);
  std::vector<StarMeasurement> targetStars = Brightest(f.target, kPolygonStars);
  const std::vector<StarPolygon> refPolygons = BuildTrianglePolygons(refStars, {});
  const std::vector<StarPolygon> targetPolygons = BuildTrianglePolygons(targetStars, {});
  const PolygonHashTable table(refPolygons);
  std::vector<PolygonPair> pairs;
  for (const StarPolygon& q : targetPolygons) FindPolygonCandidates({}, table, q, pairs);
  StarPositionCache cache(PixelFrame{pixels, kWidth, kHeight});
  const std::vector<std::int16_t> map = BuildReferenceStarMap(refStars, kWidth, kHeight);
  return ChooseTransform({}, pairs, targetStars, cache, map, kWidth, kHeight);
}

TEST(TransformChoice, EstimatesTheTransformOfAStarField) {
  const FieldCase cases[] = {
      {"turned 1.5 degrees and shifted", 1.5, 12.3, -7.8, 1000},
      {"turned 180 degrees", 180, -4.6, 3.1, 1000},
      {"turned back 0.7 degrees", -0.7, 25, 14, 1000},
  };
  for (const FieldCase& c : cases) {
    for (std::uint32_t seed : {15u, 16u}) {
      SCOPED_TRACE(testing::Message() << c.name << ", seed " << seed);
      Field f = MakeField(c, seed);
      const std::vector<std::uint16_t> pixels = RenderStars(f.reference);
      const auto transform = EstimateTransform(f, pixels);
      ASSERT_TRUE(transform.has_value());
      const PolygonCentre centre = ImageCentre(kWidth, kHeight);
      double worst = 0.0;
      for (double gy = 0; gy <= kHeight; gy += kHeight / 8.0) {
        for (double gx = 0; gx <= kWidth; gx += kWidth / 8.0) {
          const Point t = TargetOf(c, gx, gy);
          const FramePoint back = ApplyTransform(*transform, centre, t.x, t.y);
          worst = std::max(worst, std::hypot(back.x - gx, back.y - gy));
        }
      }
      EXPECT_LT(worst, 0.05);
    }
  }
}

TEST(TransformChoice, TooFewStarsGiveNoTransform) {
  for (std::int32_t stars : {0, 2}) {
    SCOPED_TRACE(stars);
    Field f = MakeField({"few target stars", 1.5, 12.3, -7.8, stars}, 15);
    EXPECT_FALSE(EstimateTransform(f, RenderStars(f.reference)).has_value());
  }
}

}  // namespace
