/*
 * Creates an observation job from the main dialog if the caller passes none, then measures the
 * job, new or reused, with the dialog standing in for several of the arguments.
 */
#include "shell/runs/observation_job_start.h"

#include "shell/main_window_port.h"
#include "shell/skyloom_dlg.h"

namespace VerifyTrack {

std::unique_ptr<ObservationJob> CreateObservationJob(CSkyloomDlg& main,
                                                     std::unique_ptr<ObservationJob> job,
                                                     ImgFrame* first,
                                                     const ObservationJobRequest& request) {
  if (!job) {
    // The first frame matters for a new job alone; a job passed in is measured even when it is
    // null.
    if (!first) return nullptr;
    GivenCompStars compStars;
    if (const MainWindowPort* window = main.GetWindow())
      compStars = GivenCompStars(window->ActiveCompStars());
    job = NewObservationJob(ObservationContextFrom(main), std::move(compStars), *first, main, main);
  }
  return MeasureObservationJob(std::move(job), request, main, main, main);
}

}  // namespace VerifyTrack
