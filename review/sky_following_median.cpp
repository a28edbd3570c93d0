#include "review/sky_following_median.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "improc/quick_select.h"
#include "tracker/sky_following_shifts.h"

namespace {

// Each frame's offset is taken once per block; it changes far less than a pixel across one.
constexpr std::int32_t kBlock = 16;

struct Window {
  std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive
};

Window WindowOf(const SkyMedianRequest& r) {
  const auto clampTo = [](double v, std::int32_t n) {
    return static_cast<std::int32_t>(std::clamp(v, 0.0, static_cast<double>(n)));
  };
  return {clampTo(std::floor(r.centre.x - r.radius), r.width),
          clampTo(std::floor(r.centre.y - r.radius), r.height),
          clampTo(std::ceil(r.centre.x + r.radius) + 1, r.width),
          clampTo(std::ceil(r.centre.y + r.radius) + 1, r.height)};
}

// Bilinear sample of a frame; nothing off the frame or on an unusable pixel.
std::optional<std::uint16_t> Sample(const std::uint16_t* pixels, std::int32_t width,
                                    std::int32_t height, double x, double y) {
  const double fx = std::floor(x), fy = std::floor(y);
  const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
  if (ix < 0 || iy < 0 || ix + 1 >= width || iy + 1 >= height) return std::nullopt;
  const auto at = [&](std::int32_t px, std::int32_t py) {
    return static_cast<double>(pixels[static_cast<std::size_t>(py) * width + px]);
  };
  if (at(ix, iy) <= 1.0) return std::nullopt;
  const double wx = x - fx, wy = y - fy;
  const double v = (at(ix, iy) * (1 - wx) + at(ix + 1, iy) * wx) * (1 - wy) +
                   (at(ix, iy + 1) * (1 - wx) + at(ix + 1, iy + 1) * wx) * wy;
  return static_cast<std::uint16_t>(std::clamp(std::lround(v), 0L, 65535L));
}

void StackBlock(const SkyMedianRequest& r, const Window& w, std::int32_t bx, std::int32_t by,
                std::vector<std::uint16_t>& out) {
  const std::size_t frames = std::min(r.slots.size(), r.solutions.size());
  const WCSSolution& reference = r.solutions.front();
  const PixelPosition middle{bx + kBlock / 2.0, by + kBlock / 2.0};
  std::vector<PixelPosition> offsets(frames);
  for (std::size_t f = 0; f < frames; ++f)
    offsets[f] = SkyOffset(r.solutions[f], reference, middle);
  std::vector<std::uint16_t> samples;
  const double r2 = r.radius * r.radius;
  for (std::int32_t y = by; y < std::min(by + kBlock, w.y1); ++y)
    for (std::int32_t x = bx; x < std::min(bx + kBlock, w.x1); ++x) {
      const double dx = x + 0.5 - r.centre.x, dy = y + 0.5 - r.centre.y;
      if (dx * dx + dy * dy > r2) continue;
      samples.clear();
      for (std::size_t f = 0; f < frames; ++f)
        if (auto v =
                Sample(r.slots[f].pixels, r.width, r.height, x + offsets[f].x, y + offsets[f].y))
          samples.push_back(*v);
      if (!samples.empty())
        out[static_cast<std::size_t>(y) * r.width + x] =
            QuickSelectUShort(samples, static_cast<std::uint32_t>(samples.size() / 2));
    }
}

}  // namespace

std::vector<std::uint16_t> SkyFollowingMedian(const SkyMedianRequest& request) {
  if (request.slots.empty() || request.solutions.empty() || request.width <= 0 ||
      request.height <= 0)
    return {};
  std::vector<std::uint16_t> out(
      static_cast<std::size_t>(request.width) * static_cast<std::size_t>(request.height), 0);
  const Window w = WindowOf(request);
  for (std::int32_t by = w.y0; by < w.y1; by += kBlock)
    for (std::int32_t bx = w.x0; bx < w.x1; bx += kBlock) StackBlock(request, w, bx, by, out);
  return out;
}
