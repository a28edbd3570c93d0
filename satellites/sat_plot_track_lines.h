#pragma once
// The segments of the satellite tracks in one view, with the pen of each, as the viewer draws
// them; drawing a segment records it in its point for the markers.

#include <vector>

#include "satellites/sat_plot_projection.h"
#include "satellites/sat_plot_tracks.h"

enum class PlotSatPen { kTrack, kSelected, kHovered, kShadow };

struct PlotSatSegment {
  ScreenPoint from;
  ScreenPoint to;
  PlotSatPen pen = PlotSatPen::kTrack;
};

struct EarthDisc {
  double centerX = 0.0;
  double centerY = 0.0;
  double radius = 0.0;  // horizontal, screen pixels
};

struct PlotSatLineView {
  PlotSatView view = PlotSatView::kWorldMap;
  PlotSatScreen screen;
  double rotation = 0.0;  // space views, degrees
  double tilt = 180.0;
  EarthDisc disc;  // from the space view's Earth drawing
  bool showShadow = false;
};

// The position of a point on screen in the view (space views from x, y, z) and its depth.
ScreenPoint PlotSatPointOnScreen(const PlotSatLineView& lv, const PlotSatPoint& p,
                                 double* depth = nullptr);

// The disc of the Earth (6371 km) around the space view's centre on screen.
EarthDisc PlotSatEarthDisc(const PlotSatLineView& lv, double& verticalRadius);

std::vector<PlotSatSegment> PlotSatTrackSegments(const PlotSatLineView& lv, PlotSatTrack& track);

// The marker's drawing offset of a current point from its recorded segment.
void PlotSatMarkerOffset(const PlotSatPoint& p, double& dx, double& dy);
