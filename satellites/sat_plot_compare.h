#pragma once
// Two plotted tracks compared point by point for the TLE comparison window.

#include <vector>

#include "satellites/sat_plot_tracks.h"
#include "satellites/tle_compare_rows.h"

struct TleComparison {
  std::vector<TleCompareRow> rows;
  TleCompareSummary summary;
};

// Rows pair each point of a with the point of b nearest in time along one forward cursor; the
// summary holds b's closest approach to a's point an hour after its first one.
TleComparison CompareTwoTracks(const PlotSatTrack& a, const PlotSatTrack& b);
