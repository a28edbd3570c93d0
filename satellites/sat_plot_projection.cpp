#include "satellites/sat_plot_projection.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "viewer/image_render_color_map.h"

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

bool IsSpace(PlotSatView view) {
  return view == PlotSatView::kSpaceTop || view == PlotSatView::kSpaceSide;
}

int Trunc(double v) {
  return static_cast<int>(std::trunc(v));
}

}  // namespace

CanvasPoint PlotSatCanvasPoint(PlotSatView view, double vertical, double horizontal, int width,
                               int height) {
  double shift = 540.0;
  if (view == PlotSatView::kWorldMap) shift = 180.0;
  if (view == PlotSatView::kSkyRaDec) shift = 720.0;
  return {std::fmod(horizontal + shift, 360.0) / 360.0 * width, (90.0 - vertical) / 180.0 * height};
}

SpacePosition PlotSatSpacePosition(double rotationDeg, double tiltDeg, double x, double y,
                                   double z) {
  const double cr = std::cos(rotationDeg * kDeg), sr = std::sin(rotationDeg * kDeg);
  const double ct = std::cos(tiltDeg * kDeg), st = std::sin(tiltDeg * kDeg);
  const double a = cr * x - sr * y;
  return {(a * ct + z * st) / 1000.0, (x * sr + y * cr) / 1000.0, (z * ct - a * st) / 1000.0};
}

ScreenPoint PlotSatScreen::ToScreen(CanvasPoint c, double dx, double dy) const {
  const double z = Scale();
  const int x = Trunc((c.u - centerX + (screenWidth / 2) / z) * z + 0.5);
  const int y = Trunc((c.v - centerY + (screenHeight / 2) / z) * z + 0.5);
  if (dx == 0.0 && dy == 0.0) return {x, y};
  return {Trunc(x + dx), Trunc(y + dy)};
}

int PlotSatScreen::HalfSpanX() const {
  return (ToScreen({width - 1.0, 0.0}).x - ToScreen({0.0, 0.0}).x) / 2;
}

int PlotSatScreen::HalfSpanY() const {
  return (ToScreen({0.0, height - 1.0}).y - ToScreen({0.0, 0.0}).y) / 2;
}

void PlotSatScreen::CanvasPixel(int j, int i, int& u, int& v) const {
  const double z = Scale();
  const int ox = (Trunc(width - screenWidth / z) / 2) + centerX - (width / 2);
  const int oy = (Trunc(height - screenHeight / z) / 2) + centerY - (height / 2);
  u = Trunc(j / z + ox);
  v = Trunc(i / z + oy);
}

bool PlotSatPolyline::Step(ScreenPoint p, ScreenPoint& mid) {
  const bool join = previous_ != ScreenPoint{} && std::abs(p.x - previous_.x) < halfX_ &&
                    std::abs(p.y - previous_.y) < halfY_;
  mid = join ? ScreenPoint{Trunc((p.x + previous_.x) / 2.0), Trunc((p.y + previous_.y) / 2.0)}
             : ScreenPoint{};
  previous_ = p;
  return join;
}

int PlotSatHeatmapCell(PlotSatView view, int u, int v, int width, int height) {
  if (IsSpace(view)) return -1;
  const int row =
      std::clamp(Trunc(90.0 - static_cast<double>(v) / height * 180.0 + 0.5) + 90, 0, 179);
  const double deg = static_cast<double>(u) / width * 360.0;
  int column = 0;
  if (view == PlotSatView::kWorldMap) {
    column = Trunc(deg - 180.0 + 0.5) + 180;
  } else if (view == PlotSatView::kSkyRaDec) {
    column = Trunc(deg + 0.5);
  } else {
    double a = deg - 180.0;
    if (a < 0) a += 360.0;
    column = Trunc(a + 0.5);
  }
  column = std::clamp(column, 0, 359);
  return std::clamp(row * 360 + column, 0, kHeatmapCells - 1);
}

std::uint32_t PlotSatBackgroundPixel(PlotSatView view, int v, int height, std::uint32_t mapPixel) {
  if (view == PlotSatView::kWorldMap) return mapPixel;
  if (view == PlotSatView::kSkyRaDec) return 0x404040;
  return v < height / 2 ? 0x005377u : 0x0B955Au;
}

namespace {

int LayerOf(PlotSatView view) {
  if (view == PlotSatView::kSkyRaDec) return 0;
  if (view == PlotSatView::kSkyAltAz) return 1;
  return 2;
}

std::uint32_t OverlayHeat(PlotSatView view, int u, int v, const PlotSatScreen& s,
                          const PlotSatHeatmap& heat, std::uint32_t pixel) {
  const int cell = PlotSatHeatmapCell(view, u, v, s.width, s.height);
  if (cell < 0) return pixel;
  const int layer = LayerOf(view);
  int count = heat.counts[layer * kHeatmapCells + cell];
  if (heat.withShadow) count += heat.counts[(layer + 3) * kHeatmapCells + cell];
  if (count < heat.minimum) return pixel;
  return InterpolateColorMap(static_cast<float>(count), 0.0f, static_cast<float>(heat.maximum),
                             kHeatmapRampStops);
}

}  // namespace

void RenderPlotSatBackground(PlotSatView view, const PlotSatScreen& s, const PlotSatMapImage& map,
                             const PlotSatHeatmap& heat, std::span<std::uint32_t> out) {
  const bool loaded = !map.pixels.empty() && map.width == s.width && map.height == s.height;
  const bool withHeat =
      heat.counts.size() >= static_cast<std::size_t>(kHeatmapLayers) * kHeatmapCells;
  for (int i = 0; i < s.screenHeight; ++i) {
    for (int j = 0; j < s.screenWidth; ++j) {
      std::uint32_t pixel = 0;
      int u = 0, v = 0;
      s.CanvasPixel(j, i, u, v);
      if (loaded && u >= 0 && v >= 0 && u < s.width && v < s.height) {
        const std::uint32_t mapPixel = map.pixels[static_cast<std::size_t>(v) * map.width + u];
        pixel = PlotSatBackgroundPixel(view, v, s.height, mapPixel);
        if (withHeat) pixel = OverlayHeat(view, u, v, s, heat, pixel);
      }
      out[static_cast<std::size_t>(i) * s.screenWidth + j] = pixel;
    }
  }
}
