#pragma once
// "Find Matching ArtSat" of the IOD report window: the two observations that become a single
// track for the satellite matching of the fast-tracker results.

#include <optional>
#include <span>

#include "satellites/iod_site_observations.h"
#include "tracker/fast_track_record.h"

struct ArtSatSearchPair {
  double siteLatitude = 0.0, siteLongitude = 0.0, siteElevation = 0.0;  // degrees, metres
  double time1 = 0.0, rightAscension1 = 0.0, declination1 = 0.0;        // seconds, degrees
  double time2 = 0.0, rightAscension2 = 0.0, declination2 = 0.0;
};

inline constexpr const char* kNoArtSatSearchPairText =
    "Could not find a usable pair of observations.";

// The closest pair in time of consecutive observations of one station; one observation pairs
// with itself. None when no pair qualifies.
std::optional<ArtSatSearchPair> ChooseArtSatSearchPair(
    std::span<const IodSiteObservation> observations);

// The accepted track of the pair's two positions (one when the times agree).
FastTrackRecord ArtSatSearchTrack(const ArtSatSearchPair& pair);
