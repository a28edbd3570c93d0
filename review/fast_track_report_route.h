#pragma once
// Where the automatic run reports a measured fast track: in the minor-planet reports, in the
// report of the tracks that no satellite list could clear, or in the list of probable
// artificial satellites.

#include <string>

#include "tracker/fast_track_record.h"

namespace review {

enum class FastTrackReport { kMinorPlanet, kNotCleared, kProbableSatellite };

struct FastTrackRoute {
  FastTrackReport report = FastTrackReport::kMinorPlanet;
  std::string reason;  // why the track is kept out of the minor-planet reports
};

// A track that a known object or a satellite list names keeps its name. An unknown track faster
// than satelliteRate ("/min) is a probable satellite; a slower one that the satellite match
// could not run for is not cleared.
FastTrackRoute RouteFastTrack(const FastTrackRecord& track, double satelliteRate);

}  // namespace review
