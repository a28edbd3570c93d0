#pragma once
// The measurement job of the Verify Track window over the loaded set.

#include <cstdint>

#include "review/track_observations.h"

class CSkyloomDlg;

// The job's frames, median stack, catalog, stack measurement along the track, T_FWHM and bands
// from the main dialog's loaded set; context and track must outlive the job.
void FillVerifyTrackJob(TrackObservationJob& job, CSkyloomDlg& main, ImgFrame& first,
                        const ObservationContext& context, const TrackRecord& track);
