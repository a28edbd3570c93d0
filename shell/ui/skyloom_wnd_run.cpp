// The main window's part of a processing run: its commands, the completion messages of the
// run's threads and the status window that mirrors the run's model.

#include "astrometry/catalog_loading.h"
#include "astrometry/plate_solve_state.h"
#include "astrometry/ui/plate_solve_dlg.h"
#include "compute/compute_device.h"
#include "foundation/ui/progress_main_dlg.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "imagemodel/ui/image_manager_run_port.h"
#include "shell/runs/eval_images_run.h"
#include "shell/runs/eval_thresholds_run.h"
#include "shell/ui/skyloom_wnd.h"
#include "tracker/ui/run_dialogs.h"
#include "viewer/ui/img_viewer_dlg.h"

using platform::Message;

namespace {
// Outside the program's message range: the status window reads the run's model again.
constexpr unsigned kMsgRefreshStatus = platform::WM_APP + 0x3F00;
constexpr int kStatusText = 1011;
constexpr unsigned kMsgStartAlignment = 32854;
constexpr unsigned kMsgStartReduction = 32853;  // wParam bit 0 calibrate, bit 1 resize
constexpr platform::WPARAM kEvalStartRun = 2;
constexpr int kEvalImagesRunMode = 19;

// Messages that start a run mode unless the program is busy.
struct RunModeMessage {
  unsigned id;
  int runMode;
};
constexpr RunModeMessage kRunModeMessages[] = {
    {32852, 17}, {32855, 13}, {32856, 14}, {32859, 21}, {MSG_START_TARGET_INJECTION, 5}};

}  // namespace

void CSkyloomWnd::RegisterRunCommands() {
  AddCommandHandler(32784, [this] { main_.OnSyntheticTracker(); });
  AddCommandHandler(32785, [this] { main_.OnConventionalTracker(); });
  AddCommandHandler(33895, [this] { main_.OnFastTracker(); });
  AddCommandHandler(32806, [this] { main_.OnViewImages(); });
  AddCommandHandler(32833, [this] { main_.OnLoadTracksWithImages(); });
  AddCommandHandler(32940, [this] { main_.LoadTracksWithSnapshots(); });
}

void CSkyloomWnd::InstallRunPorts() {
  if (!runDialogs_) runDialogs_ = std::make_unique<RunDialogs>(main_, this);
  main_.runDialogs = runDialogs_.get();
  if (imageManager_) imageSetPort_ = std::make_unique<ImageManagerRunPort>(*imageManager_);
  main_.imageSet = imageSetPort_.get();
}

void CSkyloomWnd::RemoveRunPorts() {
  // The run's threads use the windows through the ports: stop and join them first.
  main_.abortRequested = true;
  if (main_.plateSolveState) main_.plateSolveState->StopRun();
  plateSolve_.reset();  // waits for its removal of plate solutions
  main_.JoinRunThreads();
  main_.FreeRunFrames();
  main_.imageSet = nullptr;
  main_.runDialogs = nullptr;
  imageSetPort_.reset();
  runDialogs_.reset();
}

bool CSkyloomWnd::OnRunMessage(Message& m) {
  switch (m.id) {
    case kMsgRefreshStatus:
      RefreshStatusWindow();
      return true;
    case MSG_STACKING_COMPLETE:
      main_.OnStackingComplete(m.wParam != 0, static_cast<int>(m.lParam));
      return true;
    case MSG_RUN_FINISHED:
      main_.OnProcessingFinished();
      EndRunJob();
      return true;
    case MSG_VIEW_TRACKS:
      OnViewTracks();
      EndRunJob();
      return true;
    case MSG_RESET_RUN:
      main_.ResetProcessing();
      return true;
    case MSG_RUN_THREAD_ENDED:
      // A run that failed before its end was posted ends a script's wait here.
      main_.WakePluginWaiters();
      return true;
    case MSG_FILES_ADDED:
      main_.RunStep(static_cast<int>(m.wParam));
      return true;
    case kMsgStartAlignment:
      main_.StartAlignment();
      return true;
    case kMsgStartReduction:
      main_.StartCalibration(static_cast<int>(m.wParam & 3));
      return true;
    case MSG_EVAL_IMAGES_RESULT:
      if (m.wParam != kEvalStartRun) {
        OnEvalImagesResult(m);
      } else if (!main_.IsBusy()) {
        main_.evalVerdicts.reset();
        main_.runMode = kEvalImagesRunMode;
        main_.StartProcessing();
      }
      return true;
    case MSG_EVAL_THRESHOLDS_STEP:
      main_.evalThresholds->OnStepComplete(static_cast<int>(m.wParam), m.lParam != 0);
      return true;
    case MSG_LOAD_CATALOG:
      if (!main_.LoadStarCatalog(false) && main_.evalImages->StartPending())
        main_.evalImages->AbandonRun();
      return true;
    case MSG_CATALOG_LOADED:
      main_.StartEvalImages(m.lParam != 0);
      OnTrackFileJobCatalog(m.lParam != 0);
      if (m.lParam != 0 && ImageViewer()) ImageViewer()->RebuildCatalogStarOverlay(true);
      return true;
    case MSG_VIEWER_HOLD_LARGE_VIEW:
      if (!HoldViewerLargeView(static_cast<int>(m.wParam)))
        OnVerifyTrackMessage(m.wParam, m.lParam);
      return true;
    default:
      return StartRunModeMessage(m.id);
  }
}

void CSkyloomWnd::OnViewTracks() {
  switch (main_.runMode) {
    case 3:
    case 5:
    case 6:
    case 10:
    case 15:
      main_.ShowTrackResults();
      return;
    case 22:
      main_.ShowFastTrackerResults();
      return;
    default:
      platform::MessageBox(GetSafeHwnd(), "MSG_VIEW_TRACKS message (701)", "Varnu",
                           platform::MB_OK);
  }
}

bool CSkyloomWnd::StartRunModeMessage(unsigned id) {
  for (const RunModeMessage& r : kRunModeMessages) {
    if (r.id != id) continue;
    if (!main_.IsBusy()) {
      main_.runMode = r.runMode;
      main_.StartProcessing();
    }
    return true;
  }
  return false;
}

void CSkyloomWnd::EndRunJob() {
  if (main_.exitCode) EndProgram(*main_.exitCode);
}

void CSkyloomWnd::RunStatusChanged() {
  if (statusRefreshPosted_.exchange(true)) return;
  platform::PostMessage(GetSafeHwnd(), platform::MakeMessage(kMsgRefreshStatus));
}

void CSkyloomWnd::RefreshStatusWindow() {
  statusRefreshPosted_ = false;
  if (!status_) return;
  const RunProgress p = main_.GetRunProgress();
  status_->SetDlgItemText(kStatusText, p.status);
  status_->SetProgressRange(p.low, p.high);
  status_->SetProgressPos(p.position);
}

void CSkyloomWnd::EnableRunButtons(bool abort, bool pause) {
  if (!status_ || !abort) return;
  status_->EnableRunButtons(pause);
  // The buttons and the text the run has reached change together.
  platform::RunOnMainThread([this] { RefreshStatusWindow(); });
}

void CSkyloomWnd::ResetStatusWindow() {
  if (status_) status_->ResetStatus();
}
