// The main window's commands over the loaded set: merged frames, and test sets made of it with
// injected targets or shuffled time stamps.

#include "improc/ui/merge_images_dlg.h"
#include "improc/ui/shuffle_dlg.h"
#include "platform/message_box.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "review/ui/fast_track_pos_dlg.h"
#include "review/ui/fast_tracker_results_dlg.h"
#include "review/ui/track_astrometry_dlg.h"
#include "review/ui/track_combine_dlg.h"
#include "review/ui/track_navigator_dlg.h"
#include "review/ui/verify_track_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"
#include "tracker/ui/test_target_dlg.h"
#include "viewer/ui/blink_stacks_dlg.h"
#include "viewer/ui/img_viewer_dlg.h"
#include "viewer/ui/snapshot_viewer_dlg.h"

namespace {

// Registers the commands that inject test targets, merge frames and shuffle images, and opens the
// windows behind them. The first two open tool windows that replace an earlier one. Shuffling goes
// through a modal dialog, then a warning if windows would close, and only after both are accepted
// sets the run mode and starts processing.
constexpr int kInjectTestTargets = 33221;
constexpr int kShuffleImages = 33222;
constexpr int kShuffleRunMode = 14;
constexpr int kMergeImages = 33460;
constexpr const char* kShuffleClosesWindowsText =
    "Shuffle Images starts a new run, which closes the open track review windows, the Image "
    "Viewer and the observation list. Continue?";

// Works on the window's owning pointer, which may be null or may outlast its window.
bool Open(const auto& window) {
  return window && window->IsWindow();
}

}  // namespace

void CSkyloomWnd::RegisterSetToolCommands() {
  AddCommandHandler(kInjectTestTargets, [this] { OpenTestTargetSettings(); });
  AddCommandHandler(kMergeImages, [this] { OpenMergeImages(); });
  AddCommandHandler(kShuffleImages, [this] {
    // Busy is tested again after the dialog because a modal dialog keeps handling events, so a run
    // can begin while it is open. Cancelling it also leaves here, with runMode untouched.
    if (main_.IsBusy() || ShowShuffle(false) != platform::ui::IDOK || main_.IsBusy()) return;
    if (RunWouldCloseWindows() &&
        platform::MessageBox(GetSafeHwnd(), kShuffleClosesWindowsText, "Warning",
                             platform::MB_YESNO) != platform::IDYES)
      return;
    main_.runMode = kShuffleRunMode;
    main_.StartProcessing();
  });
}

bool CSkyloomWnd::RunWouldCloseWindows() const {
  // Settings are read only once the list is known to exist. A list set to stay open during resets
  // does not call for the warning.
  const bool obsListCloses = Open(obsList_) && !obsList_->Settings().keepOpenDuringResets;
  return obsListCloses || Open(trackNavigator_) || Open(trackCombine_) || Open(trackPositions_) ||
         Open(fastTrackerResults_) || Open(fastTrackPositions_) || Open(snapshotViewer_) ||
         Open(blinkStacks_) || Open(verifyTrack_) || Open(imageViewer_);
}

int CSkyloomWnd::ShowShuffle(bool settingsOnly) {
  CShuffleDlg dlg(&main_, settingsOnly, this);
  return dlg.DoModal();
}

void CSkyloomWnd::OpenTestTargetSettings(bool settingsOnly) {
  OpenToolWindow(testTargetSettings_, ToolWindowKind::kReplace, [this, settingsOnly] {
    return std::make_unique<CTestTargetDlg>(&main_, settingsOnly);
  });
}

void CSkyloomWnd::OpenMergeImages() {
  OpenToolWindow(mergeImages_, ToolWindowKind::kReplace,
                 [this] { return std::make_unique<CMergeImagesDlg>(&main_); });
}
