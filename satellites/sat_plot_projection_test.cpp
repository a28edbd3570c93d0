#include "satellites/sat_plot_projection.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

PlotSatScreen Screen(int zoom, int sw = 800, int sh = 600) {
  PlotSatScreen s;
  s.width = 3600;
  s.height = 1800;
  s.centerX = 1800;
  s.centerY = 900;
  s.zoom = zoom;
  s.screenWidth = sw;
  s.screenHeight = sh;
  return s;
}

TEST(SatPlotProjection, ViewsPlaceTheirEdgesAndCentres) {
  struct Case {
    PlotSatView view;
    double vertical, horizontal, u, v;
  } cases[] = {
      {PlotSatView::kWorldMap, 0, -180, 0, 900}, {PlotSatView::kWorldMap, 90, 0, 1800, 0},
      {PlotSatView::kSkyRaDec, -90, 0, 0, 1800}, {PlotSatView::kSkyRaDec, 0, 90, 900, 900},
      {PlotSatView::kSkyAltAz, 0, 0, 1800, 900}, {PlotSatView::kSkyAltAz, 45, 180, 0, 450},
      {PlotSatView::kSpaceTop, 0, 0, 1800, 900}, {PlotSatView::kSpaceSide, 9, -36, 1440, 810},
  };
  for (const Case& c : cases) {
    const CanvasPoint p = PlotSatCanvasPoint(c.view, c.vertical, c.horizontal, 3600, 1800);
    EXPECT_DOUBLE_EQ(p.u, c.u) << static_cast<int>(c.view) << " " << c.horizontal;
    EXPECT_DOUBLE_EQ(p.v, c.v) << static_cast<int>(c.view) << " " << c.vertical;
  }
}

TEST(SatPlotProjection, SpaceRotationAndTilt) {
  // Tilt 180 turns the view upside down; rotation 90 brings +x to the horizontal axis.
  SpacePosition a = PlotSatSpacePosition(0, 180, 7000, 0, 1000);
  EXPECT_NEAR(a.p, -7.0, 1e-9);
  EXPECT_NEAR(a.q, 0.0, 1e-9);
  EXPECT_NEAR(a.depth, -1.0, 1e-9);
  SpacePosition b = PlotSatSpacePosition(90, 0, 7000, 0, 0);
  EXPECT_NEAR(b.q, 7.0, 1e-9);
  EXPECT_NEAR(b.p, 0.0, 1e-9);
}

TEST(SatPlotProjection, CanvasCentreSitsAtScreenCentreAtEveryZoom) {
  for (int zoom : {32, 64, 512, 1024}) {
    const PlotSatScreen s = Screen(zoom);
    EXPECT_EQ(s.ToScreen({1800, 900}), (ScreenPoint{400, 300})) << zoom;
    EXPECT_EQ(s.ToScreen({1801, 900}).x - 400, zoom / 32) << zoom;
  }
  const PlotSatScreen s = Screen(32);
  EXPECT_EQ(s.ToScreen({1800, 900}, 2.6, -3.6), (ScreenPoint{402, 296}));
  int u = 0, v = 0;
  s.CanvasPixel(400, 300, u, v);
  EXPECT_EQ(u, 1800);
  EXPECT_EQ(v, 900);
}

TEST(SatPlotProjection, PolylineJoinsOnlyNearbyPoints) {
  const PlotSatScreen s = Screen(32);  // half spans 1799 x 899
  PlotSatPolyline line(s);
  ScreenPoint mid;
  EXPECT_FALSE(line.Step({10, 10}, mid));
  EXPECT_EQ(mid, ScreenPoint{});
  EXPECT_TRUE(line.Step({20, 31}, mid));
  EXPECT_EQ(mid, (ScreenPoint{15, 20}));
  EXPECT_FALSE(line.Step({20 + 1799, 31}, mid));  // half the canvas width is not less than it
  EXPECT_TRUE(line.Step({20 + 1799 - 1798, 31}, mid));
  line.Break();
  EXPECT_FALSE(line.Step({21, 31}, mid));
}

TEST(SatPlotProjection, HeatmapCellsPerView) {
  struct Case {
    PlotSatView view;
    int u, v, cell;
  } cases[] = {
      {PlotSatView::kWorldMap, 0, 0, 179 * 360 + 1},  // trunc(-179.5) is -179
      {PlotSatView::kWorldMap, 1800, 900, 90 * 360 + 180},
      {PlotSatView::kSkyRaDec, 1800, 1799, 1 * 360 + 180},
      {PlotSatView::kSkyAltAz, 0, 900, 90 * 360 + 180},  // azimuth 180 at the edge
      {PlotSatView::kSkyAltAz, 1800, 900, 90 * 360 + 0},
      {PlotSatView::kSpaceTop, 100, 100, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlotSatHeatmapCell(c.view, c.u, c.v, 3600, 1800), c.cell)
        << static_cast<int>(c.view) << " " << c.u << "," << c.v;
}

struct Rendered {
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[y * 40 + x]; }
};

Rendered Render(PlotSatView view, bool withMap, const std::vector<std::uint16_t>& counts,
                bool shadow, int minimum = 1) {
  PlotSatScreen s;
  s.width = 360;
  s.height = 180;
  s.centerX = 180;
  s.centerY = 90;
  s.screenWidth = 40;
  s.screenHeight = 20;
  std::vector<std::uint32_t> map(360 * 180, 0x123456);
  PlotSatMapImage image;
  if (withMap) image = {map, 360, 180};
  PlotSatHeatmap heat{counts, shadow, minimum, 10};
  Rendered r;
  r.pixels.resize(40 * 20);
  RenderPlotSatBackground(view, s, image, heat, r.pixels);
  return r;
}

TEST(SatPlotProjection, BackgroundPerViewAndWithoutMap) {
  const std::vector<std::uint16_t> none;
  EXPECT_EQ(Render(PlotSatView::kWorldMap, false, none, false).At(20, 10), 0u);
  EXPECT_EQ(Render(PlotSatView::kWorldMap, true, none, false).At(20, 10), 0x123456u);
  EXPECT_EQ(Render(PlotSatView::kSkyRaDec, true, none, false).At(20, 10), 0x404040u);
  const Rendered altaz = Render(PlotSatView::kSkyAltAz, true, none, false);
  EXPECT_EQ(altaz.At(20, 9), 0x005377u);  // canvas row 89, above the horizon
  EXPECT_EQ(altaz.At(20, 10), 0x0B955Au);
}

TEST(SatPlotProjection, HeatmapOverlayCountsShadowLayersOnlyWhenAsked) {
  std::vector<std::uint16_t> counts(kHeatmapLayers * kHeatmapCells, 0);
  const int cell = PlotSatHeatmapCell(PlotSatView::kWorldMap, 180, 90, 360, 180);
  counts[5 * kHeatmapCells + cell] = 9;  // world-map shadow layer only
  EXPECT_EQ(Render(PlotSatView::kWorldMap, true, counts, false).At(20, 10), 0x123456u);
  // 9 of 10 lies 0.4 of the way from the red stop to the white one.
  const std::uint32_t hot = Render(PlotSatView::kWorldMap, true, counts, true).At(20, 10);
  EXPECT_EQ(hot >> 16, 0xFFu);
  EXPECT_EQ(hot & 0xFF, (hot >> 8) & 0xFF);
  EXPECT_NEAR(static_cast<int>(hot & 0xFF), 102, 1);
  counts[2 * kHeatmapCells + cell] = 2;
  EXPECT_EQ(Render(PlotSatView::kWorldMap, true, counts, false, 3).At(20, 10), 0x123456u);
  EXPECT_EQ(Render(PlotSatView::kSpaceTop, true, counts, true).At(20, 10), 0x0B955Au);
}

}  // namespace
