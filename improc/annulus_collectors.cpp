#include "improc/annulus_collectors.h"

#include <algorithm>
#include <cmath>

namespace {

struct Quadrants {
  std::array<ValueList, 4> lists;
  std::array<double, 4> sums{};

  void Add(const AnnulusOptions& options, int quadrant, double value) {
    if (!options.divideIntoQuadrants) quadrant = 0;
    lists[quadrant].push_back(value);
    sums[quadrant] += value;
  }
};

int CircularQuadrant(std::int32_t dx, std::int32_t dy) {
  return (dx >= 0 ? 2 : 0) + (dy >= 0);
}

bool InEllipseRing(double l, double e, double ai, double bi, double ao, double bo) {
  return l * l / (ai * ai) + e * e / (bi * bi) >= 1.0 &&
         l * l / (ao * ao) + e * e / (bo * bo) <= 1.0;
}

bool InRectangleRing(double l, double e, double ai, double bi, double ao, double bo) {
  return (l / ai >= 1.0 || e / bi >= 1.0) && l / ao <= 1.0 && e / bo <= 1.0;
}

// The pixel a frame coordinate lies on; pixel i spans [i, i + 1), its centre at i + 0.5.
bool PixelIndex(double coordinate, std::int32_t size, std::int32_t& index) {
  if (!(coordinate >= 0.0 && coordinate < static_cast<double>(size))) return false;
  index = static_cast<std::int32_t>(coordinate);
  return true;
}

template <class InRing>
void CollectShapedAnnulus(const PixelFrame& frame, double cx, double cy, double a, double b,
                          double gap, double width, double angle, ValueList& out,
                          const AnnulusOptions& options, InRing inRing) {
  out.clear();
  Quadrants quadrants;
  const double alpha = angle * 0.017453292519943295;
  const double cosA = std::cos(alpha);
  const double sinA = std::sin(alpha);
  const double ai = a + gap, bi = b + gap;
  const double ao = ai + width, bo = bi + width;
  const bool usable = !frame.Empty();
  for (double e = 0; usable && e <= bo; e += 1.0) {
    for (double l = 0; l <= ao; l += 1.0) {
      if (!inRing(l, e, ai, bi, ao, bo)) continue;
      const std::array<std::array<double, 2>, 4> mirrors = {{{l, e}, {l, -e}, {-l, -e}, {-l, e}}};
      for (int q = 0; q < 4; ++q) {
        const auto [u, v] = mirrors[q];
        std::int32_t x = 0, y = 0;
        if (!PixelIndex(cx + u * cosA - v * sinA, frame.width, x) ||
            !PixelIndex(cy + u * sinA + v * cosA, frame.height, y))
          continue;
        const std::uint16_t value = frame.At(x, y);
        if (value == 0 && options.excludeZeroSamples) continue;
        quadrants.Add(options, q, value);
      }
    }
  }
  SelectQuadrantSamples(options, quadrants.lists, quadrants.sums, out);
}

// The whole ring in the quadrant lists' order: column by column, each from the top.
void CollectRing(const PixelFrame& frame, std::int32_t cx, std::int32_t cy, std::int32_t inner,
                 std::int32_t outer, bool skipZero, ValueList& out) {
  if (frame.Empty() || outer < 0) return;
  const std::int64_t innerSquared = inner > 0 ? std::int64_t{inner} * inner : 0;
  const std::int64_t outerSquared = std::int64_t{outer} * outer;
  out.reserve(static_cast<std::size_t>(2 * outer + 1) * static_cast<std::size_t>(2 * outer + 1));
  const auto take = [&](std::int32_t x, std::int32_t from, std::int32_t to) {
    for (std::int32_t y = std::max(from, 0); y <= std::min(to, frame.height - 1); ++y) {
      const std::uint16_t value = frame.At(x, y);
      if (value != 0 || !skipZero) out.push_back(value);
    }
  };
  for (std::int32_t dx = -outer; dx <= outer; ++dx) {
    const std::int32_t x = cx + dx;
    if (x < 0 || x >= frame.width) continue;
    const std::int64_t across = std::int64_t{dx} * dx;
    std::int32_t reach = outer;  // the largest |dy| inside the outer circle
    while (across + std::int64_t{reach} * reach > outerSquared) --reach;
    std::int32_t hole = 0;  // the smallest |dy| outside the inner one
    while (hole <= reach && across + std::int64_t{hole} * hole < innerSquared) ++hole;
    if (hole > reach) continue;
    take(x, cy - reach, cy - hole);
    take(x, cy + std::max(hole, 1), cy + reach);
  }
}

}  // namespace

void CollectAnnulusPixels(const PixelFrame& frame, std::int32_t cx, std::int32_t cy,
                          std::int32_t inner, std::int32_t outer, ValueList& out,
                          const AnnulusOptions& options) {
  out.clear();
  if (!options.divideIntoQuadrants) {
    CollectRing(frame, cx, cy, inner, outer, options.excludeZeroSamples, out);
    return;
  }
  Quadrants quadrants;
  const std::int64_t innerSquared = inner > 0 ? std::int64_t{inner} * inner : 0;
  const std::int64_t outerSquared = std::int64_t{outer} * outer;
  for (std::int32_t dx = -outer; !frame.Empty() && dx <= outer; ++dx) {
    for (std::int32_t dy = -outer; dy <= outer; ++dy) {
      const std::int32_t x = cx + dx, y = cy + dy;
      if (!frame.Contains(x, y)) continue;
      const std::uint16_t value = frame.At(x, y);
      if (value == 0 && options.excludeZeroSamples) continue;
      const std::int64_t distanceSquared = std::int64_t{dx} * dx + std::int64_t{dy} * dy;
      if (distanceSquared < innerSquared || distanceSquared > outerSquared) continue;
      quadrants.Add(options, CircularQuadrant(dx, dy), value);
    }
  }
  SelectQuadrantSamples(options, quadrants.lists, quadrants.sums, out);
}

void CollectEllipticalAnnulusPixels(const PixelFrame& frame, double cx, double cy, double a,
                                    double b, double gap, double width, double angle,
                                    ValueList& out, const AnnulusOptions& options) {
  CollectShapedAnnulus(frame, cx, cy, a, b, gap, width, angle, out, options, InEllipseRing);
}

void CollectRectangularAnnulusPixels(const PixelFrame& frame, double cx, double cy, double a,
                                     double b, double gap, double width, double angle,
                                     ValueList& out, const AnnulusOptions& options) {
  CollectShapedAnnulus(frame, cx, cy, a, b, gap, width, angle, out, options, InRectangleRing);
}

void SelectQuadrantSamples(const AnnulusOptions& options, const std::array<ValueList, 4>& quadrants,
                           const std::array<double, 4>& sums, ValueList& out) {
  int chosen = 0;
  if (options.divideIntoQuadrants) {
    double lowest = 9.223372036854776e18, second = lowest;
    int lowestIndex = 0, secondIndex = 0;
    for (int q = 0; q < 4; ++q) {
      const std::size_t n = quadrants[q].size();
      const double average = n == 0 ? 0.0 : sums[q] / static_cast<double>(n);
      if (average < lowest) {
        second = lowest, secondIndex = lowestIndex;
        lowest = average, lowestIndex = q;
      } else if (average < second) {
        second = average, secondIndex = q;
      }
    }
    chosen = options.quadrantChoice == 0 ? lowestIndex : secondIndex;
  }
  out.insert(out.end(), quadrants[chosen].begin(), quadrants[chosen].end());
}
