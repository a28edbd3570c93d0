#pragma once
// An observation job on the main dialog's loaded set with its settings and the main window's
// Active Comparison Stars.

#include <memory>

#include "review/observation_job.h"

class CSkyloomDlg;

namespace VerifyTrack {

// Measures the request's parts on the calling thread into the job's results; a job passed in
// keeps the results it has. None without a first frame or with invalid star catalog settings
// (that text goes to the main dialog's information box).
std::unique_ptr<ObservationJob> CreateObservationJob(CSkyloomDlg& main,
                                                     std::unique_ptr<ObservationJob> job,
                                                     ImgFrame* first,
                                                     const ObservationJobRequest& request);

}  // namespace VerifyTrack
