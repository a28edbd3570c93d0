#pragma once
// The satellite viewer's mouse steps and marker placement, without a window.

#include <optional>

#include "satellites/sat_plot_tracks.h"

struct PlotSatDrag {
  int dx = 0;  // canvas pixels; a pan subtracts them from the view centre
  int dy = 0;
};

// The step of a left-button drag from (x0, y0) to (x, y) at zoom Z; nothing below two pixels
// after the division by the zoom (by 8 from 8x up).
std::optional<PlotSatDrag> PlotSatDragStep(int zoom, int x0, int y0, int x, int y);

// The marker of the track at its base time plus offset: the first point at or after it, within
// an hour; its index, or nothing (every current flag cleared).
std::optional<std::size_t> MoveTrackMarker(PlotSatTrack& track, double offset);
