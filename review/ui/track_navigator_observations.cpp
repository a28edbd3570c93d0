// The navigator's "Create Observations" of the selected tracks: one observation job per marked
// track on a worker thread, the main window's progress window, the results to the ADES list.
#include <algorithm>
#include <string>

#include "astrometry/catalog_read_lease.h"
#include "imagemodel/img_frame.h"
#include "reports/ades_designations.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "review/track_observation_designations.h"
#include "review/ui/track_navigator_dlg.h"
#include "review/ui/verify_track_dlg.h"
#include "review/verify_track_settings.h"
#include "shell/runs/observation_job_start.h"
#include "shell/skyloom_dlg.h"

namespace {

// Turns the marked tracks into records of the ADES list. CreateObservationsCommand marks the
// selection, opens the verify window, and then either handles a placeholder frame on the spot or
// starts the worker under a catalog read lease. The worker runs CreateObs_SelectedTracks, which
// makes sure both windows exist before it measures track by track through CreateTrackObservation.
// It reaches windows through messages or RunOnMainThread.
constexpr unsigned kMsgProgress = 32802, kMsgOpenObsList = 32803, kMsgVerifyTrack = 32809;
constexpr const char* kBusyText = "Processing in progress -- please wait or cancel the operation";

void Progress(platform::WindowHandle main, int sub, platform::LPARAM value) {
  platform::SendMessage(main, platform::MakeMessage(kMsgProgress, sub, value));
}

}  // namespace

void CTrackNavigatorDlg::CreateObservationsCommand() {
  if (Busy()) {
    ReportMessage(kBusyText);
    return;
  }
  MarkSelectedTracks();
  // May return without a window, for instance when no stars are loaded. The command still goes on,
  // and the worker asks for the window once more before giving up.
  OpenVerifyTrack();
  ImgFrame* first = main_.FirstFrame();
  if (!first) return;
  if (first->placeholder) {
    AddSnapshotObservations(*first);
    return;
  }
  // The viewer just opened may have started a catalog load: the jobs measure against its stars.
  main_.catalogThread.WaitUntilIdle();
  // Checked again because opening the verify window and waiting for the catalog leave time for
  // other work to have started.
  if (Busy()) {
    ReportMessage(kBusyText);
    return;
  }
  // A finished thread stays joinable until joined, and assigning over a joinable std::thread
  // terminates the program.
  if (observationWorker_.joinable()) observationWorker_.join();
  // Set before the thread starts, so there is no gap in which the work is under way but the flag
  // is still false.
  creatingObservations_ = true;
  // The lease is taken on the calling thread while the lambda is built, before the worker runs.
  // The worker releases it before clearing the flag, so whoever sees the flag false finds the
  // lease already returned.
  observationWorker_ =
      std::thread([this, lease = CatalogReadLease(main_.catalogReaders)]() mutable {
        CreateObs_SelectedTracks();
        lease.Release();
        creatingObservations_ = false;
      });
}

// The lambda writes to a local by reference, so this depends on RunOnMainThread returning after
// the lambda has run. Without a link the handle stays empty.
platform::WindowHandle CTrackNavigatorDlg::ObsListHandle() const {
  platform::WindowHandle handle;
  if (links_.obsListWindow) platform::RunOnMainThread([&] { handle = links_.obsListWindow(); });
  return handle;
}

bool CTrackNavigatorDlg::VerifyWindowExists() const {
  bool exists = false;
  if (links_.liveVerifyWindow)
    platform::RunOnMainThread([&] { exists = links_.liveVerifyWindow() != nullptr; });
  return exists;
}

void CTrackNavigatorDlg::AddSnapshotObservations(ImgFrame& first) {
  CVerifyTrackDlg* verify = links_.liveVerifyWindow ? links_.liveVerifyWindow() : nullptr;
  if (!verify) return;
  for (TrackRecord& track : first.tracks) {
    if (track.marked == 0) continue;
    // Must come before AddToADESReport, which is not told the track and works from the window's
    // current one.
    verify->SetCurrentTrack(&track);
    verify->ShowTrackInfo(track);
    verify->AddToADESReport(true);
  }
}

void CTrackNavigatorDlg::ReportFromWorker(std::string_view text) {
  platform::RunOnMainThread([&] { ReportMessage(text); });
}

void CTrackNavigatorDlg::CreateObs_SelectedTracks() {
  ImgFrame* first = main_.FirstFrame();
  if (!first) return;
  const platform::WindowHandle mainWindow = main_.GetSafeHwnd();
  platform::WindowHandle obsList = ObsListHandle();
  if (!obsList) {
    // Sent, not posted: the handle is asked for again right after, so the window must have been
    // opened by then.
    platform::SendMessage(mainWindow, platform::MakeMessage(kMsgOpenObsList));
    obsList = ObsListHandle();
  }
  if (!obsList) {
    ReportFromWorker("CreateObs_SelectedTracks(2): Unable to instantiate ObsListADES dialog");
    return;
  }
  if (!VerifyWindowExists()) {
    platform::SendMessage(mainWindow, platform::MakeMessage(kMsgVerifyTrack, 0));
    if (!VerifyWindowExists()) {
      ReportFromWorker("CreateObs_SelectedTracks(3): Unable to instantiate VerifyTrack dialog");
      return;
    }
  }
  // The total for the progress window. With rows 0 and 2 of three marked it is 2, and the loop
  // then reports 1 and 2.
  int marked = 0;
  for (const TrackRecord& track : first->tracks) marked += track.marked != 0 ? 1 : 0;
  Progress(mainWindow, 0, 0);
  Progress(mainWindow, 1, 0);
  Progress(mainWindow, 2, marked);
  platform::SendMessage(mainWindow,
                        platform::MakeTextMessage(kMsgProgress, "Creating Observations...", 3));
  MainWindowPort* window = main_.GetWindow();
  int done = 0;
  for (TrackRecord& track : first->tracks) {
    // Cancelling takes effect between tracks. Records already added stay, and the refill and the
    // closing message still follow.
    if (window && window->IsProgressCancelled()) break;
    if (track.marked == 0) continue;
    CreateTrackObservation(track, obsList);
    platform::PostMessage(mainWindow, platform::MakeMessage(kMsgProgress, 4, ++done));
  }
  platform::SendMessage(obsList, platform::MakeMessage(MSG_OBS_LIST_REFILL));
  platform::PostMessage(mainWindow, platform::MakeMessage(kMsgProgress, 5));
}

void CTrackNavigatorDlg::CreateTrackObservation(TrackRecord& track,
                                                platform::WindowHandle obsList) {
  if (!obsList) return;
  ObservationJobRequest request;
  request.track = &track;
  if (const auto* object = static_cast<const OrbitRecord*>(track.knownObject)) {
    const AdesDesignations names = SanitizeAdesDesignations(object->numberText, object->name);
    request.permID = names.permID;
    request.provID = names.provID;
    // Settled before the automatic ID is applied, so an ID filled in below does not make a track
    // count as known.
    request.known = !names.permID.empty() || !names.provID.empty();
  }
  request.provID = AutomaticProvisionalId(request.provID);
  // Drawn once per track, so all its observations share it and the next track gets the next one.
  request.trkSub = main_.trackletCounter.Next();
  review::VerifyTrackSettings settings;
  review::LoadVerifyTrackSettings(settings);
  const auto frames = static_cast<std::int32_t>(main_.runFrames.size());
  // The inner max keeps the upper bound at 1 or more, as std::clamp is undefined when the bounds
  // cross. A setting of 5 with 3 frames gives 3; with no frames it gives 1.
  request.observations = std::clamp(settings.observations, 1, std::max(frames, 1));
  request.referenceBuffers = settings.substackPhotometry == review::kPhotometryHighestAccuracy;
  // No earlier job is handed in, because a reused job keeps its records and the previous track's
  // would be added again.
  const std::unique_ptr<ObservationJob> job =
      VerifyTrack::CreateObservationJob(main_, nullptr, main_.FirstFrame(), request);
  if (!job) return;
  // Each message carries a pointer into the job's results. Sending waits for the list to handle
  // it; a posted message could arrive after the job is destroyed.
  for (const ObsRecord& record : job->measure.results)
    platform::SendMessage(
        obsList,
        platform::MakeMessage(MSG_OBS_LIST_ADD, reinterpret_cast<platform::WPARAM>(&record),
                              request.known ? 2 : 0));
}
