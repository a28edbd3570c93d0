#pragma once
// The ADES designations an observation of a fast track takes from the track's match.

#include <optional>

#include "reports/ades_designations.h"
#include "reports/obs_record.h"
#include "tracker/fast_track_record.h"

namespace review {

// A satellite identification gives its two texts (as the list's ObjNum and ObjName columns
// show them), else a known-object match its number and name; nothing without a match.
std::optional<AdesDesignations> FastTrackMatchDesignations(const FastTrackRecord& track);

// Writes the match's permID and provID into the record; false (record untouched) without one.
bool GetMatchAdesDesignations(const FastTrackRecord& track, ObsRecord& record);

}  // namespace review
