#include "satellites/sat_plot_interaction.h"

#include <cmath>
#include <cstdlib>

std::optional<PlotSatDrag> PlotSatDragStep(int zoom, int x0, int y0, int x, int y) {
  const double divisor = zoom < 256 ? zoom / 32.0 : 8.0;
  const int dx = static_cast<int>(std::trunc((x - x0) / divisor));
  const int dy = static_cast<int>(std::trunc((y - y0) / divisor));
  if (std::abs(dx) <= 1 && std::abs(dy) <= 1) return std::nullopt;
  return PlotSatDrag{dx, dy};
}

std::optional<std::size_t> MoveTrackMarker(PlotSatTrack& track, double offset) {
  const double target = track.baseTime + offset;
  std::optional<std::size_t> chosen;
  double best = 0.0;
  for (std::size_t i = 0; i < track.points.size(); ++i) {
    PlotSatPoint& p = track.points[i];
    p.current = false;
    const double d = p.time - target;
    if (d >= 0.0 && (!chosen || d < best)) chosen = i, best = d;
  }
  if (!chosen || best > 3600.0) return std::nullopt;
  track.points[*chosen].current = true;
  track.points[*chosen].timeAhead = best;
  return chosen;
}

namespace {

double SegmentDistance(const PlotSatPoint& p, double x, double y) {
  const double ax = p.previousScreenX, ay = p.previousScreenY;
  const double dx = p.screenX - ax, dy = p.screenY - ay;
  const double length2 = dx * dx + dy * dy;
  if (length2 == 0.0) return std::hypot(x - ax, y - ay);
  double t = ((x - ax) * dx + (y - ay) * dy) / length2;
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

}  // namespace

bool HoverNearestPoint(std::vector<PlotSatTrack>& tracks, int x, int y) {
  PlotSatPoint* best = nullptr;
  PlotSatPoint* before = nullptr;
  double bestDistance = 0.0;
  for (PlotSatTrack& track : tracks)
    for (PlotSatPoint& p : track.points) {
      if (p.hovered) before = &p;
      p.hovered = false;
      if (p.previousScreenX == -1 && p.previousScreenY == -1) continue;
      const double d = SegmentDistance(p, x, y);
      if (!best || d < bestDistance) best = &p, bestDistance = d;
    }
  if (best) best->hovered = true;
  return best != before;
}

const PlotSatPoint* FirstFlaggedPoint(const std::vector<PlotSatTrack>& tracks, bool selected,
                                      const PlotSatTrack** track) {
  for (const PlotSatTrack& t : tracks)
    for (const PlotSatPoint& p : t.points)
      if (selected ? p.selected : p.hovered) {
        if (track) *track = &t;
        return &p;
      }
  return nullptr;
}
