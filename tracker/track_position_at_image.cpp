#include "tracker/track_position_at_image.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kNoMotion = 1e9;

// Whole pixels covered in dt seconds at rate seconds per pixel; a zero rate moves nothing.
std::int32_t PixelsIn(double dt, double rate) {
  if (rate == 0.0) return 0;
  return static_cast<std::int32_t>(std::lround(std::clamp(dt / rate, -1e9, 1e9)));
}

double MidTime(const FrameSlot& slot) {
  return slot.obsTime + slot.exposure / 2.0;
}

}  // namespace

FramePixel GetTrackPositionAtImage(const TrackRecord& track, std::span<const FrameSlot> slots,
                                   std::int32_t frame, std::int32_t first, std::int32_t last) {
  const bool still = track.RateX == kNoMotion && track.RateY == kNoMotion &&
                     track.RateXEnd == kNoMotion && track.RateYEnd == kNoMotion;
  const auto n = static_cast<std::int32_t>(slots.size());
  if (still || n == 0) return {track.X, track.Y};
  const double span = slots[n - 1].obsTime - slots[0].obsTime;
  const double sx = span > 0.0 ? (track.RateXEnd - track.RateX) / span : 0.0;
  const double sy = span > 0.0 ? (track.RateYEnd - track.RateY) / span : 0.0;
  const double g = slots[std::clamp(frame, 0, n - 1)].obsTime - slots[0].obsTime;
  const FramePixel at{track.X + PixelsIn(g, sx * g + track.RateX),
                      track.Y + PixelsIn(g, sy * g + track.RateY)};
  if (first == -1 && last == -1) {
    first = 0;
    last = n - 1;
  }
  const auto mid = [&](std::int32_t k) { return MidTime(slots[std::clamp(k, 0, n - 1)]); };
  const double u = mid(first) - (mid(last) + mid(first)) / 2.0;
  const double px = track.RateX + sx * u, py = track.RateY + sy * u;
  if (px == 0.0 || py == 0.0) return at;
  return {at.x - PixelsIn(u, px), at.y - PixelsIn(u, py)};
}
