#include "review/verify_track_parts.h"

#include <algorithm>

#include "review/track_positions.h"

namespace {

// Pixels travelled in dt at rate seconds per pixel; nothing at a rate of 0.
std::int32_t Travel(double dt, double rate) {
  return rate == 0.0 ? 0 : NearestInteger(dt / rate);
}

double Slope(double v0, double v1, double span) {
  return span > 0.0 ? (v1 - v0) / span : 0.0;
}

double Mid(const FrameSlot& slot) {
  return slot.obsTime + 0.5 * slot.exposure;
}

}  // namespace

std::int32_t BlinkStackCount(std::int32_t setting, std::int32_t frames) {
  return std::max(1, std::min(setting, frames));
}

ItemRange BlinkStackFrames(std::int32_t frames, std::int32_t part, std::int32_t parts) {
  return SplitRange(frames, part, parts);
}

FramePixel BlinkStackPosition(const TrackRecord& track, std::span<const FrameSlot> slots,
                              std::int32_t first, std::int32_t last) {
  const TrackStart start = TrackValues(track);
  if (slots.empty() || first < 0 || last < first || static_cast<std::size_t>(last) >= slots.size())
    return {start.x, start.y};
  const TrackMotion& m = start.motion;
  const double span = slots.back().obsTime - slots.front().obsTime;
  const double sx = Slope(m.vx0, m.vx1, span), sy = Slope(m.vy0, m.vy1, span);
  const double a = slots[static_cast<std::size_t>(first)].obsTime - slots.front().obsTime;
  const std::int32_t xf = start.x + Travel(a, m.vx0 + sx * a);
  const std::int32_t yf = start.y + Travel(a, m.vy0 + sy * a);
  const double midFirst = Mid(slots[static_cast<std::size_t>(first)]);
  const double j = midFirst - (midFirst + Mid(slots[static_cast<std::size_t>(last)])) / 2.0;
  const double px = m.vx0 + sx * j, py = m.vy0 + sy * j;
  if (px == 0.0 || py == 0.0) return {xf, yf};
  return {xf - NearestInteger(j / px), yf - NearestInteger(j / py)};
}

std::int32_t ObservationCountLimit(std::int32_t frames, bool advanced, bool snapshotOnly) {
  if (snapshotOnly) return 3;
  return std::max(1, advanced ? frames : std::min(frames, 3));
}

std::int32_t StackCountLimit(std::int32_t frames, bool snapshotOnly) {
  return snapshotOnly ? 3 : std::max(1, frames);
}
