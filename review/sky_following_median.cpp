#include "review/sky_following_median.h"

#include <algorithm>
#include <cmath>

#include "tracker/sky_aligned_window.h"

namespace {

// Rows stacked together: the window of a band stays small however large the radius.
constexpr std::int32_t kBandRows = 4 * kSkyWindowBlock;

PixelBox BoxOf(const SkyMedianRequest& r) {
  const auto clampTo = [](double v, std::int32_t n) {
    return static_cast<std::int32_t>(std::clamp(v, 0.0, static_cast<double>(n)));
  };
  return {clampTo(std::floor(r.centre.x - r.radius), r.width),
          clampTo(std::floor(r.centre.y - r.radius), r.height),
          clampTo(std::ceil(r.centre.x + r.radius) + 1, r.width),
          clampTo(std::ceil(r.centre.y + r.radius) + 1, r.height)};
}

// The columns of the box that the circle reaches in rows y0 .. y1 - 1, cut along the box's
// blocks; empty when it reaches none.
PixelBox BandOf(const SkyMedianRequest& r, const PixelBox& box, std::int32_t y0, std::int32_t y1) {
  const double nearest = std::clamp(r.centre.y, y0 + 0.5, y1 - 0.5) - r.centre.y;
  const double reach2 = r.radius * r.radius - nearest * nearest;
  if (reach2 < 0.0) return {};
  const double reach = std::sqrt(reach2) + 1.0;
  const auto snap = [&](double x, bool up) {
    const double blocks = (x - box.x0) / kSkyWindowBlock;
    const double edge = box.x0 + (up ? std::ceil(blocks) : std::floor(blocks)) * kSkyWindowBlock;
    return static_cast<std::int32_t>(std::clamp(edge, double(box.x0), double(box.x1)));
  };
  return {snap(r.centre.x - reach, false), y0, snap(r.centre.x + reach, true), y1};
}

}  // namespace

std::vector<std::uint16_t> SkyFollowingMedian(const SkyMedianRequest& request) {
  if (request.slots.empty() || request.solutions.empty() || request.width <= 0 ||
      request.height <= 0 || request.reference >= request.solutions.size())
    return {};
  std::vector<std::uint16_t> out(
      static_cast<std::size_t>(request.width) * static_cast<std::size_t>(request.height), 0);
  const PixelBox box = BoxOf(request);
  const double r2 = request.radius * request.radius;
  for (std::int32_t y0 = box.y0; y0 < box.y1; y0 += kBandRows) {
    const PixelBox band = BandOf(request, box, y0, std::min(y0 + kBandRows, box.y1));
    if (band.Width() == 0) continue;
    const SkyAlignedWindow window = AlignSkyWindow(
        {request.slots, request.solutions, request.reference, request.width, request.height, band});
    const std::vector<std::uint16_t> median = WindowMedian(window);
    for (std::int32_t y = band.y0; y < band.y1; ++y)
      for (std::int32_t x = band.x0; x < band.x1; ++x) {
        const double dx = x + 0.5 - request.centre.x, dy = y + 0.5 - request.centre.y;
        if (dx * dx + dy * dy > r2) continue;
        out[static_cast<std::size_t>(y) * request.width + x] =
            median[static_cast<std::size_t>(y - band.y0) * band.Width() + (x - band.x0)];
      }
  }
  return out;
}
