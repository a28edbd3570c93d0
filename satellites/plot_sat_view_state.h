#pragma once
// What the satellite plot window keeps for its viewer to draw: map size, view centre, zoom,
// display flags, status and the heat map.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "satellites/sat_plot_projection.h"

struct PlotSatHome {
  double latitude = 0.0;   // north positive
  double longitude = 0.0;  // east positive
};

struct PlotSatViewState {
  int mapWidth = 0;  // 0 until a map is loaded or the first drawing
  int mapHeight = 0;
  int centerX = 0;
  int centerY = 0;
  int zoom = 32;  // 1/32 units
  bool showShadow = false;
  bool showTerminator = true;
  bool showHome = true;
  bool showLabels = true;
  bool showSubPoints = true;
  PlotSatView view = PlotSatView::kWorldMap;
  bool hasControlWindow = true;
  bool downloading = false;
  std::string statusText;
  bool busy = false;                   // a query runs
  std::vector<std::uint16_t> heatmap;  // kHeatmapLayers x kHeatmapCells, or empty
  int heatMinimum = 1;
  int heatMaximum = 10;
  std::optional<PlotSatHome> home;
  double clockTime = 0.0;  // the time of the first night side when nothing was plotted
};
