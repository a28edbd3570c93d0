#pragma once
// The satellite viewer's mouse steps and marker placement, without a window.

#include <optional>
#include <vector>

#include "satellites/sat_plot_tracks.h"

struct PlotSatDrag {
  int dx = 0;  // canvas pixels; a pan subtracts them from the view centre
  int dy = 0;
};

// The step of a left-button drag from (x0, y0) to (x, y) at zoom Z; nothing below two pixels
// after the division by the zoom (by 8 from 8x up).
std::optional<PlotSatDrag> PlotSatDragStep(int zoom, int x0, int y0, int x, int y);

// The point whose drawn segment lies nearest (x, y) over all tracks becomes the only hovered
// one (the first on equal distances); false when the hovered point did not change.
bool HoverNearestPoint(std::vector<PlotSatTrack>& tracks, int x, int y);

// The first selected point, else the first hovered one, in track order.
const PlotSatPoint* FirstFlaggedPoint(const std::vector<PlotSatTrack>& tracks, bool selected,
                                      const PlotSatTrack** track = nullptr);

// The marker of the track at its base time plus offset: the first point at or after it, within
// an hour; its index, or nothing (every current flag cleared).
std::optional<std::size_t> MoveTrackMarker(PlotSatTrack& track, double offset);
