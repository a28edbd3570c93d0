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
