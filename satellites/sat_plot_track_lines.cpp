#include "satellites/sat_plot_track_lines.h"

#include <cmath>

namespace {

bool IsSpace(PlotSatView view) {
  return view == PlotSatView::kSpaceTop || view == PlotSatView::kSpaceSide;
}

PlotSatPen PenOf(const PlotSatPoint& p, bool showShadow) {
  if (p.selected) return PlotSatPen::kSelected;
  if (p.hovered) return PlotSatPen::kHovered;
  if (p.inShadow && showShadow) return PlotSatPen::kShadow;
  return PlotSatPen::kTrack;
}

}  // namespace

ScreenPoint PlotSatPointOnScreen(const PlotSatLineView& lv, const PlotSatPoint& p, double* depth) {
  const PlotSatScreen& s = lv.screen;
  if (IsSpace(lv.view)) {
    const SpacePosition sp = PlotSatSpacePosition(lv.rotation, lv.tilt, p.x, p.y, p.z);
    if (depth) *depth = sp.depth;
    return s.ToScreen(PlotSatCanvasPoint(lv.view, sp.p, sp.q, s.width, s.height));
  }
  if (depth) *depth = -1.0;
  double vertical = p.latitude, horizontal = p.longitude;
  if (lv.view == PlotSatView::kSkyRaDec) vertical = p.dec, horizontal = p.ra;
  if (lv.view == PlotSatView::kSkyAltAz) vertical = p.altitude, horizontal = p.azimuth;
  return s.ToScreen(PlotSatCanvasPoint(lv.view, vertical, horizontal, s.width, s.height));
}

EarthDisc PlotSatEarthDisc(const PlotSatLineView& lv, double& verticalRadius) {
  const PlotSatScreen& s = lv.screen;
  const ScreenPoint c = s.ToScreen(PlotSatCanvasPoint(lv.view, 0.0, 0.0, s.width, s.height));
  const ScreenPoint h = s.ToScreen(PlotSatCanvasPoint(lv.view, 0.0, 6.371, s.width, s.height));
  const ScreenPoint v = s.ToScreen(PlotSatCanvasPoint(lv.view, 6.371, 0.0, s.width, s.height));
  verticalRadius = std::abs(v.y - c.y);
  return {static_cast<double>(c.x), static_cast<double>(c.y), std::abs(h.x - c.x) * 1.0};
}

std::vector<PlotSatSegment> PlotSatTrackSegments(const PlotSatLineView& lv, PlotSatTrack& track) {
  std::vector<PlotSatSegment> segments;
  PlotSatPolyline line(lv.screen);
  const PlotSatPoint* before = nullptr;
  for (PlotSatPoint& p : track.points) {
    double depth = 0.0;
    const ScreenPoint at = PlotSatPointOnScreen(lv, p, &depth);
    if (IsSpace(lv.view) && depth >= 0.0 &&
        std::hypot(at.x - lv.disc.centerX, at.y - lv.disc.centerY) <= lv.disc.radius) {
      line.Break();
      before = &p;
      continue;
    }
    const ScreenPoint from = line.previous();
    ScreenPoint mid;
    if (line.Step(at, mid)) {
      segments.push_back({from, at, PenOf(p, lv.showShadow)});
      p.previousScreenX = from.x;
      p.previousScreenY = from.y;
      p.screenX = at.x;
      p.screenY = at.y;
      if (before) p.previousTime = before->time;
    }
    before = &p;
  }
  return segments;
}

void PlotSatMarkerOffset(const PlotSatPoint& p, double& dx, double& dy) {
  dx = dy = 0.0;
  if (p.previousScreenX == -1 || p.screenX == -1 || p.time == p.previousTime) return;
  const double dt = p.time - p.previousTime;
  dx = -(p.screenX - p.previousScreenX) / dt * p.timeAhead;
  dy = -(p.screenY - p.previousScreenY) / dt * p.timeAhead;
}
