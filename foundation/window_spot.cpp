#include "foundation/window_spot.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

namespace {

constexpr int kCascadeStep = 24;
constexpr int kCascadeSteps = 24;

int Width(const PlacementRect& r) {
  return r.right - r.left;
}
int Height(const PlacementRect& r) {
  return r.bottom - r.top;
}

std::int64_t Overlap(const PlacementRect& a, const PlacementRect& b) {
  const std::int64_t w = std::min(a.right, b.right) - std::max(a.left, b.left);
  const std::int64_t h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

std::int64_t Covered(const PlacementRect& r, std::span<const PlacementRect> open) {
  std::int64_t sum = 0;
  for (const PlacementRect& o : open) sum += Overlap(r, o);
  return sum;
}

bool SharesTopLeft(const PlacementRect& r, const OpenWindowRects& open) {
  const auto same = [&](const PlacementRect& o) { return o.left == r.left && o.top == r.top; };
  return std::ranges::any_of(open.keepClear, same) || std::ranges::any_of(open.others, same) ||
         std::ranges::any_of(open.heads, same);
}

PlacementRect Inside(const PlacementRect& area, int x, int y, int width, int height) {
  x = std::clamp(x, area.left, area.right - width);
  y = std::clamp(y, area.top, area.bottom - height);
  return {x, y, x + width, y + height};
}

void AddSides(std::vector<PlacementRect>& places, const PlacementRect& area,
              std::span<const PlacementRect> open, int width, int height) {
  for (const PlacementRect& o : open) {
    places.push_back(Inside(area, o.right, o.top, width, height));
    places.push_back(Inside(area, o.left, o.bottom, width, height));
    places.push_back(Inside(area, o.left - width, o.top, width, height));
    places.push_back(Inside(area, o.left, o.top - height, width, height));
  }
}

}  // namespace

PlacementRect FindWindowSpot(const PlacementRect& area, int width, int height,
                             const OpenWindowRects& open) {
  width = std::clamp(width, 0, std::max(Width(area), 0));
  height = std::clamp(height, 0, std::max(Height(area), 0));
  std::vector<PlacementRect> places = {
      Inside(area, area.left, area.top, width, height),
      Inside(area, area.right, area.top, width, height),
      Inside(area, area.left, area.bottom, width, height),
      Inside(area, area.right, area.bottom, width, height),
  };
  for (int k = 1; k <= kCascadeSteps; ++k)
    places.push_back(
        Inside(area, area.left + k * kCascadeStep, area.top + k * kCascadeStep, width, height));
  AddSides(places, area, open.keepClear, width, height);
  AddSides(places, area, open.others, width, height);
  AddSides(places, area, open.heads, width, height);
  const auto nearest = open.openers.first(std::min<std::size_t>(open.openers.size(), 1));
  const auto farther = open.openers.subspan(nearest.size());
  const auto cost = [&](const PlacementRect& r) {
    return std::make_tuple(
        SharesTopLeft(r, open), Covered(r, open.keepClear), Covered(r, open.openerHeads),
        2 * Covered(r, nearest) + Covered(r, farther), Covered(r, open.titleBars),
        Covered(r, open.heads), Covered(r, open.others), r.top, r.left);
  };
  return *std::ranges::min_element(
      places, [&](const PlacementRect& a, const PlacementRect& b) { return cost(a) < cost(b); });
}

PlacementRect BesideWindowSpot(const PlacementRect& area, const PlacementRect& owner, int width,
                               int height, int gap) {
  width = std::clamp(width, 0, std::max(Width(area), 0));
  height = std::clamp(height, 0, std::max(Height(area), 0));
  int x = owner.right + gap;
  if (x + width > area.right && owner.left - gap - width >= area.left) x = owner.left - gap - width;
  return Inside(area, x, owner.top, width, height);
}
