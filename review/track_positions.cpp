#include "review/track_positions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/sexagesimal_text.h"
#include "imagemodel/wcs_solution.h"

namespace {

// The linear change of the rates over a set of the given span (0 when it has none).
struct Slopes {
  double sx = 0.0, sy = 0.0;
};

Slopes SlopesOver(const TrackMotion& m, double span) {
  if (span <= 0.0) return {};
  return {(m.vx1 - m.vx0) / span, (m.vy1 - m.vy0) / span};
}

// The displacement after d seconds along one axis.
// A zero rate (a track without its motion filled in) moves nothing instead of dividing by zero.
std::int32_t Displacement(double d, double v0, double slope) {
  const double v = v0 + slope * d;
  if (d == 0.0 || v == 0.0) return 0;
  return NearestInteger(std::clamp(d / v, -1e9, 1e9));
}

FramePixel PositionAfter(const TrackStart& s, const Slopes& k, double d) {
  return {s.x + Displacement(d, s.motion.vx0, k.sx), s.y + Displacement(d, s.motion.vy0, k.sy)};
}

}  // namespace

TrackStart TrackValues(const TrackRecord& t) {
  if (t.refined)
    return {t.refinedX,
            t.refinedY,
            {t.refinedRateX, t.refinedRateY, t.refinedRateXEnd, t.refinedRateYEnd}};
  return {t.X, t.Y, {t.RateX, t.RateY, t.RateXEnd, t.RateYEnd}};
}

std::int32_t NearestInteger(double v) {
  return static_cast<std::int32_t>(v >= 0.0 ? v + 0.5 : v - 0.5);
}

std::vector<TrackPositionRow> TrackPositionRows(const TrackRecord& track,
                                                std::span<const FrameTime> frames,
                                                const WCSSolution* plate,
                                                const ObservationTiming& timing, bool stackedSet) {
  std::vector<TrackPositionRow> rows;
  if (frames.empty()) return rows;
  const TrackStart start = TrackValues(track);
  const double t0 = frames.front().obsTime;
  const Slopes k = SlopesOver(start.motion, frames.back().obsTime - t0);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const FrameTime& f = frames[i];
    const double d = f.obsTime - t0;
    TrackPositionRow row;
    const FramePixel p = PositionAfter(start, k, d);
    row.x = p.x;
    row.y = p.y;
    row.mpcDate =
        FormatMpcObsDate(f.obsTime, f.obsTime, f.exposure, f.exposure, timing, stackedSet, timing)
            .value_or("");
    if (plate) {
      const SkyPosition sky = plate->PixelToSky(row.x + kPixelCentre, row.y + kPixelCentre);
      row.ra = FormatSexagesimal(sky.ra, true, false, false);
      row.dec = FormatSexagesimal(sky.dec, false, false, false);
    } else {
      row.ra = row.dec = "---";
    }
    row.deltaMinutes = i == 0 ? 0.0 : (f.obsTime - frames[i - 1].obsTime) / 60.0;
    row.totalMinutes = d / 60.0;
    rows.push_back(std::move(row));
  }
  return rows;
}

FramePixel TrackPositionAtLastImage(const TrackRecord& track, double t0, double tn) {
  const TrackStart start = TrackValues(track);
  return PositionAfter(start, SlopesOver(start.motion, tn - t0), tn - t0);
}

FramePixel MidSelectionPosition(const TrackMotion& motion, std::span<const FrameTime> slots,
                                std::int32_t first, std::int32_t last, std::int32_t xFirst,
                                std::int32_t yFirst) {
  const auto n = static_cast<std::int32_t>(slots.size());
  if (first < 0 || last < first || last >= n) return {xFirst, yFirst};
  const auto mid = [&](std::int32_t k) { return slots[k].obsTime + 0.5 * slots[k].exposure; };
  const double j = mid(first) - (mid(first) + mid(last)) / 2.0;
  return BackAlongMotion(motion, slots[n - 1].obsTime - slots[0].obsTime, j, xFirst, yFirst);
}

FramePixel BackAlongMotion(const TrackMotion& motion, double span, double dt, std::int32_t x,
                           std::int32_t y) {
  const Slopes k = SlopesOver(motion, span);
  const double px = motion.vx0 + k.sx * dt, py = motion.vy0 + k.sy * dt;
  if (px == 0.0 || py == 0.0) return {x, y};
  return {x - NearestInteger(dt / px), y - NearestInteger(dt / py)};
}
