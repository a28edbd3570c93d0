// "Add Observations" of the Verify Track window: the designations, the measurement of the
// track's parts on worker threads with progress and cancel, and the delivery of the records to
// the observation list (message 32823).
#include <algorithm>
#include <optional>

#include "astrometry/catalog_read_lease.h"
#include "foundation/orbit_record.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "imagemodel/img_frame.h"
#include "platform/message_box.h"
#include "platform/ui/controls.h"
#include "reports/ades_designations.h"
#include "reports/create_observation.h"
#include "reports/given_comp_stars.h"
#include "reports/obs_record_list.h"
#include "reports/track_id.h"
#include "reports/ui/label_ades_dlg.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "review/observation_panel_texts.h"
#include "review/track_observation_designations.h"
#include "review/track_observation_workers.h"
#include "review/track_observations.h"
#include "review/ui/verify_track_dlg.h"
#include "review/verify_track_job.h"
#include "shell/skyloom_dlg.h"
#include "viewer/ui/blink_stacks_dlg.h"
#include "viewer/ui/img_viewer_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kAdd = 1310, kPause = 1345, kFollow = 1204, kProgress = 1395;
// The Add button is left out because it stays usable during a run as the Cancel button.
constexpr int kBusyDisabled[] = {1049, 1054, 1345, 1341, 1361, 1348, 1340, 1204, 1362};
constexpr int kProgressPollMs = 100;

void ErrorBox(const CWnd& owner, const char* text) {
  platform::MessageBox(owner.GetSafeHwnd(), text, "Error", platform::MB_OK);
}

}  // namespace

// One measurement: the job and what it reads, owned by the thread until it has delivered.
struct CVerifyTrackDlg::ObservationRun {
  ObservationContext context;
  // FillVerifyTrackJob is given this copy rather than the window's current track.
  TrackRecord track;         // a copy: the list may change while the thread measures
  GivenCompStars compStars;  // the Active Comparison Stars when the run began
  TrackObservationJob job;
  std::vector<std::string> messages;             // shown on the main thread once delivered
  std::optional<CatalogReadLease> catalogLease;  // released once measured
};

// Collects the designations first, then takes one of two routes. A placeholder first frame gets
// its observations from a saved snapshot and finishes here; any other starts a measurement thread,
// and its records arrive later through OnObservationsDone.
void CVerifyTrackDlg::AddToADESReport(bool automatic) {
  ImgFrame* first = main_.FirstFrame();
  if (!first)
    return ErrorBox(*this, "VerifyTrack::AddToADESReport: GetImgFromIdx(0) returned NULL");
  if (!track_) return ErrorBox(*this, "VerifyTrack::AddToADESReport: m_pCurTrack is NULL");
  AdesDesignations names;
  const auto* known = static_cast<const OrbitRecord*>(track_->knownObject);
  if (known) names = SanitizeAdesDesignations(known->numberText, known->name);
  std::string trkSub;
  if (automatic) {
    names.provID = AutomaticProvisionalId(names.provID);
    trkSub = links_.nextTrkSub ? links_.nextTrkSub() : "";
  } else {
    CLabelADESDlg label(this);
    label.proposedPermID = names.permID;
    // A name that does not have the form of a provisional designation is not proposed, so the
    // dialog keeps its own default for that field.
    if (IsProvisionalDesignation(names.provID)) label.proposedProvID = names.provID;
    if (label.DoModal() != IDOK) return;
    names = {label.permID, label.provID};
    trkSub = label.trkSub;
  }
  CObsListADESDlg* list = links_.obsList ? links_.obsList(true) : nullptr;
  if (!list) return;
  if (first->placeholder) {
    // The star catalog is handed to the next step, so a catalog load still running has to end
    // first.
    main_.catalogThread.WaitUntilIdle();
    // The track number is padded to five digits: track 42 of a list that is not cross-matched
    // gives "tracks/t00042/observations.obs" below the list's folder.
    const std::string path = PrintfText(
        "%s/%s/t%05i/observations.obs", GetDirectoryPart(main_.currentTrackListPath).c_str(),
        main_.crossMatchedList ? "tracks-cm" : "tracks", track_->trackNumber);
    AddObsFromSnapshot(GetSafeHwnd(), list->Records(), main_.starCatalog, path,
                       settings_.observations, {names.permID, names.provID, trkSub}, known ? 1 : 0);
    list->RefillList();
    return;
  }
  CImgViewerDlg* viewer = links_.viewer ? links_.viewer(true) : nullptr;
  if (!viewer)
    return ErrorBox(*this, "VerifyTrack::AddToADESReport: GetDlgImgViewer() returned NULL");
  FormatMotionText(viewer->panels, names.permID, names.provID, trkSub,
                   {track_->speed, track_->positionAngle});
  // A catalog load (opening the viewer may start one) replaces the stars measured against.
  main_.catalogThread.WaitUntilIdle();
  // The button never gets here during a run, since OnAddObservations turns that press into a
  // cancel. The check covers calls that come by another way.
  if (busy_) return ErrorBox(*this, "Already creating observations... please wait.");

  auto run = std::make_unique<ObservationRun>();
  // The lease is held by the run, so the early return below gives it up together with the run, and
  // otherwise the thread releases it after measuring.
  run->catalogLease.emplace(main_.catalogReaders);
  run->context = ObservationContextFrom(main_);
  if (!run->context.catalogSettings.valid) return main_.ShowInfo(kCatalogSettingsOutdated);
  run->context.instrumentalMagnitudes = viewer->settings.rawMagnitudes != 0;
  ObservationRun* r = run.get();
  // Messages are collected because the measurement runs off the main thread; OnObservationsDone
  // shows them. Capturing the raw pointer works because the run lives on the heap: moving the
  // unique_ptr into the thread does not change its address.
  run->context.showInfo = [r](std::string_view text) { r->messages.emplace_back(text); };
  run->context.log = run->context.showInfo;
  run->track = *track_;
  TrackObservationJob& job = run->job;
  FillVerifyTrackJob(job, main_, main_, main_, *first, run->context, run->track);
  if (const MainWindowPort* window = main_.GetWindow())
    run->compStars = GivenCompStars(window->ActiveCompStars());
  job.compStars = run->compStars.refs();
  // At least one observation and at most one per frame: with 3 frames, a setting of 5 gives 3 and
  // a setting of 0 gives 1.
  job.observationCount = std::clamp(settings_.observations, 1, FrameCount());
  job.permID = names.permID;
  job.provID = names.provID;
  job.trkSub = trkSub;
  job.known = known != nullptr;
  // Ownership passes to the thread here, so neither r nor job may be used in this function
  // afterwards.
  StartObservationThread(std::move(run));
}

void CVerifyTrackDlg::StartObservationThread(std::unique_ptr<ObservationRun> run) {
  // Assigning to a std::thread that is still joinable ends the program, so a finished thread must
  // be joined before the next one is stored.
  if (thread_.joinable()) thread_.join();  // the last one has delivered already
  // This must come before the thread starts. A very short run could otherwise clear busy_ first
  // and have it set again here, leaving the window busy with nothing running.
  SetBusyState(true);
  thread_ = std::thread([this, target = GetSafeHwnd(), owned = std::move(run)] {
    ObservationThread(*owned, target);
  });
}

// Worker thread: touches the window only through its atomics and the blocking message. The
// parts are prepared on workers of their own and finished here in order.
void CVerifyTrackDlg::ObservationThread(ObservationRun& run, platform::WindowHandle target) {
  const std::int32_t parts = run.job.observationCount;
  TrackPartsRun control;
  control.workers = TrackPartWorkerCount(run.job);
  control.cancelled = [this] { return cancel_.load(); };
  // The gate is optional and is not called for the first part.
  control.beforePart = [this](std::int32_t part) {
    if (part > 0 && partGate_) partGate_(part);
  };
  control.progress = [this, parts](std::int32_t finished) {
    // The fraction is cut off, not rounded: 2 of 3 parts finished shows as 66.
    progress_ = static_cast<std::int32_t>(static_cast<double>(finished) / parts * 100.0);
  };
  progress_ = 0;
  const int code = MeasureTrackParts(run.job, control);
  if (code != 0) {
    run.messages.push_back(GetCreateObservationErrorText(code));
    run.messages.emplace_back("VerifyTrack::AddObservation(...) failed");
  }
  run.catalogLease.reset();
  progress_ = 0;
  // The run travels as a plain address. That works because the send returns only after the window
  // has handled the message, and the thread's closure owns the run until then.
  platform::SendMessage(target,
                        platform::MakeMessage(MSG_VERIFY_OBSERVATIONS_DONE,
                                              reinterpret_cast<platform::WPARAM>(&run), code == 0));
  // Cleared last, after delivery, because FinishMeasurement takes it as the sign that the thread
  // can be joined. OnObservationsDone therefore still sees busy_ as true.
  busy_ = false;
}

// The two directions are not symmetric: true sets busy_, but false only restores the controls and
// leaves busy_ for the thread to clear.
void CVerifyTrackDlg::SetBusyState(bool busy) {
  if (busy) {
    // A cancel left over from the previous run would otherwise stop the new one.
    cancel_ = false;
    busy_ = true;
    SetTimer(kTimerProgress, kProgressPollMs);
  } else {
    KillTimer(kTimerProgress);
    if (auto* bar = Item<CProgressCtrl>(kProgress)) bar->SetPos(0);
  }
  for (int id : kBusyDisabled)
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(!busy);
  SetDlgItemText(kAdd, busy ? "Cancel" : "Add Observations");
}

void CVerifyTrackDlg::OnTimer(int id) {
  if (id != kTimerProgress) return CMyDialog::OnTimer(id);
  if (auto* bar = Item<CProgressCtrl>(kProgress)) bar->SetPos(progress_);
}

void CVerifyTrackDlg::OnAddObservations() {
  if (busy_) {
    cancel_ = true;
    return;
  }
  AddToADESReport(false);
}

// Runs while the worker is blocked in its send, so the run may be read here but must not be kept.
// Messages are shown even when there is no observation list; the records are then dropped with the
// run.
void CVerifyTrackDlg::OnObservationsDone(ObservationRun& run, bool) {
  SetBusyState(false);
  for (const std::string& text : run.messages) main_.ShowInfo(text);
  CObsListADESDlg* list = links_.obsList ? links_.obsList(false) : nullptr;
  if (list) {
    DeliverTrackObservations(run.job, list->Records());
    // The labels need the viewer; the records go to the list without it.
    if (CImgViewerDlg* viewer = links_.viewer ? links_.viewer(false) : nullptr)
      for (const ObsRecord& record : run.job.results)
        FormatExposureText(main_, main_, main_, viewer->panels, record);
    list->RefillList();
    if (CBlinkStacksDlg* blink = links_.blinkStacks ? links_.blinkStacks(false) : nullptr) {
      blink->SetFollow(true);
      CheckDlgButton(kFollow, BST_CHECKED);
    }
    // During destruction the records are still delivered, but the stacks are not rebuilt.
    if (!destroying_) ShowCurTrack();
    SetDlgItemText(kPause, "Pause");
  }
  // Posted rather than closed directly: busy_ is still set here, so EndModeless would only record
  // the wish to close again.
  if (closePending_) PostMessage(MSG_VERIFY_OBSERVATIONS_DONE, 0, 0);
}

// A close during a measurement becomes a cancel plus a pending close, which OnObservationsDone
// takes up once the thread has delivered.
void CVerifyTrackDlg::EndModeless() {
  if (busy_) {
    cancel_ = true;
    closePending_ = true;
    return;
  }
  CMyDialog::EndModeless();
}

void CVerifyTrackDlg::FinishMeasurement() {
  if (!thread_.joinable()) return;
  cancel_ = true;
  // The wait has to precede the join. The worker delivers with a blocking message to this window,
  // so joining at once would leave the two threads waiting for each other.
  platform::WaitUntil([this] { return !busy_; });
  thread_.join();
}

CVerifyTrackDlg::~CVerifyTrackDlg() {
  destroying_ = true;
  FinishMeasurement();
}
