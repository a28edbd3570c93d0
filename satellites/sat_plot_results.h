#pragma once
// A viewer run's result entries turned into the satellite plot's tracks.

#include <span>
#include <vector>

#include "satellites/sat_entry.h"
#include "satellites/sat_plot_tracks.h"

struct PlotResultSummary {
  double sunTime = 0.0;  // the start time once a track reached it, else the first time
  double longestSpan = 0.0;
  bool reachedStart = false;
};

// Sample i of each entry's track is at times[i]; a track ends past durationMinutes after the
// start sample, or with duration 0 at the first sample of the next orbit.
PlotResultSummary BuildPlotTracks(std::span<const SatEntry> entries, std::span<const double> times,
                                  int startIndex, int durationMinutes, PlotSatTracks& tracks);

// The geocentric sub-satellite point of an inertial position at a time (seconds UTC).
void SubSatellitePoint(double x, double y, double z, double time, double& latitude,
                       double& longitude);
