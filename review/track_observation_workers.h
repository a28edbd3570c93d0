#pragma once
// The parts of a track's observations prepared on worker threads and finished in part order on
// the calling thread, so that the records are those of one part after another.

#include <cstdint>
#include <functional>

#include "review/track_observations.h"

struct TrackPartsRun {
  std::int32_t workers = 1;
  std::function<bool()> cancelled;                      // no part starts once true
  std::function<void(std::int32_t part)> beforePart;    // on a worker, as the part starts
  std::function<void(std::int32_t finished)> progress;  // on the calling thread, parts so far
};

// Appends the records of parts 0 .. observationCount - 1 to the job's results; stops at the first
// part that fails, whose code it returns, or at the first that a cancel kept from starting (0).
int MeasureTrackParts(TrackObservationJob& job, const TrackPartsRun& run);

// The machine's cores, at most one a part.
std::int32_t TrackPartWorkerCount(const TrackObservationJob& job);
