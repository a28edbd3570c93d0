#pragma once
// A satellite request to the online compute service: which satellites pass near a sky
// position at the requested times. Built and released by the requester; the run fills its
// result list.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "satellites/sat_entry.h"

// The satellites near the field, for the matching of fast tracks.
inline constexpr std::int32_t kArtSatKindFieldMatch = 101;
// The TLE propagator's ephemeris runs, the viewer track and the TLE refresh.
inline constexpr std::int32_t kArtSatKindEphemeris = 100;
inline constexpr std::int32_t kArtSatKindViewerTrack = 102;
inline constexpr std::int32_t kArtSatKindTleRefresh = 105;
// The satellite plot's heat map and its lookup of the satellites near a sky position.
inline constexpr std::int32_t kArtSatKindHeatmap = 103;
inline constexpr std::int32_t kArtSatKindLookup = 104;

// Six layers of 360 x 180 counts.
inline constexpr std::size_t kArtSatHeatmapCells = 6 * 64800;

struct ArtSatRequest {
  std::vector<SatEntry> results;
  std::vector<std::uint16_t> heatmap;  // kind 103
  std::vector<double> times;           // seconds since 1970-01-01 UTC
  double ra = 0.0;                     // degrees, sent with kind 101
  double dec = 0.0;
  std::int32_t filterSet = 0;  // "settings_plot_sat_lookup_filters_%i.dat"
  std::int32_t kind = kArtSatKindFieldMatch;
  std::uint8_t fastFollow = 0;  // the planner's ten-minute run after a TLE was generated
};
