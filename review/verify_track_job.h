#pragma once
// The measurement job of the Verify Track window over the loaded set.

#include <cstdint>

#include "review/track_observations.h"

class RunFramesPort;
class RunStatusPort;
class StarCatalogPort;

// The job's frames, median stack, catalog, stack measurement along the track, T_FWHM and bands
// from the loaded set; context and track must outlive the job.
void FillVerifyTrackJob(TrackObservationJob& job, const RunFramesPort& frames,
                        const StarCatalogPort& catalog, const RunStatusPort& status,
                        ImgFrame& first, const ObservationContext& context,
                        const TrackRecord& track);
