#pragma once
// What an unattended run keeps of the fast tracks: the tracks of at least a confidence class,
// at most a number of them.

#include <cstdint>

#include "tracker/fast_track_record.h"

namespace review {

struct FastTrackRunLimits {
  std::int32_t minConfidence = 2;
  std::int32_t maxTracks = 10;
};

// Recomputes every track's class, removes the tracks below the minimum, then every track at a
// position at or past the maximum (a maximum of 0 removes all).
void FilterFastTracksForRun(FastTrackList& tracks, const FastTrackRunLimits& limits);

}  // namespace review
