// The main window's Verify Track window with the Blink Stacks window and the Snapshot Viewer it
// drives, and message 32809 that opens it or has it show a track.
#include "imagemodel/ui/image_manager_dlg.h"
#include "platform/ui/controls.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "review/ui/auto_run_dlg.h"
#include "review/ui/track_navigator_dlg.h"
#include "review/ui/verify_track_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"
#include "viewer/ui/blink_stacks_dlg.h"
#include "viewer/ui/img_viewer_dlg.h"
#include "viewer/ui/snapshot_viewer_dlg.h"

namespace {

// Ties the Verify Track window to the Blink Stacks window and the Snapshot Viewer, so that a
// change in one shows in the others. Verify Track opens the helpers through links with an open
// flag: true may create a window, false only returns a live one. Going back, Blink Stacks writes
// its rate and follow state into two Verify Track controls, and the Snapshot Viewer asks for the
// blink rate. OnVerifyTrackMessage is the entry for messages, and CloseVerifyWindows ends the
// group.
constexpr int kVerifyFollow = 1204, kVerifyRateCombo = 1348;

template <class Window>
Window* Live(const OwnedPtr<Window>& slot) {
  return slot && slot->IsWindow() ? slot.get() : nullptr;
}

}  // namespace

// The old window is dropped whatever the flag says, so ShowVerifyTrack(false) is the way to close
// it and a true call starts afresh.
CVerifyTrackDlg* CSkyloomWnd::ShowVerifyTrack(bool create) {
  verifyTrack_.reset();  // a running measurement delivers first
  if (!create) return nullptr;
  return OpenToolWindow(verifyTrack_, ToolWindowKind::kReplace, [this] {
    VerifyTrackLinks links;
    links.navigator = [this] { return LiveTrackNavigator(); };
    links.viewer = [this](bool open) -> CImgViewerDlg* {
      if (CImgViewerDlg* viewer = Live(imageViewer_)) return viewer;
      return open ? OpenImageViewer() : nullptr;
    };
    links.imageManager = [this] { return imageManager_.get(); };
    links.blinkStacks = [this](bool open) { return open ? OpenBlinkStacks() : Live(blinkStacks_); };
    links.snapshotViewer = [this](bool open) {
      return open ? OpenSnapshotViewer() : Live(snapshotViewer_);
    };
    links.obsList = [this](bool open) { return open ? OpenObsList() : Live(obsList_); };
    links.nextTrkSub = [this] { return trkSubCounter_.Next(); };
    return std::make_unique<CVerifyTrackDlg>(main_, std::move(links), this);
  });
}

// Creates the window by hand instead of through OpenToolWindow, and returns a live one unchanged.
CBlinkStacksDlg* CSkyloomWnd::OpenBlinkStacks() {
  if (CBlinkStacksDlg* open = Live(blinkStacks_)) return open;
  BlinkStacksLinks links;
  links.viewer = [this] { return Live(imageViewer_); };
  links.rateChanged = [this](std::int32_t rate) {
    // The rate is an index into the combo box. Both windows are looked up when the rate changes,
    // since either may have closed by then.
    if (CVerifyTrackDlg* verify = Live(verifyTrack_))
      if (auto* combo = verify->Item<platform::ui::CComboBox>(kVerifyRateCombo))
        combo->SetCurSel(rate);
    if (CSnapshotViewerDlg* snapshots = Live(snapshotViewer_)) snapshots->RestartAnimation();
  };
  links.followChanged = [this](bool follow) {
    if (CVerifyTrackDlg* verify = Live(verifyTrack_))
      verify->CheckDlgButton(kVerifyFollow,
                             follow ? platform::ui::BST_CHECKED : platform::ui::BST_UNCHECKED);
  };
  links.tracksCm = [this] { return autoRun_ && autoRun_->State().trackFileJob; };
  blinkStacks_ = std::make_unique<CBlinkStacksDlg>(main_, std::move(links), this);
  // A dialog whose window could not be created is released at once, so the return value is null
  // and no dead object stays in the slot.
  if (!blinkStacks_->Create()) blinkStacks_.reset();
  return blinkStacks_.get();
}

CSnapshotViewerDlg* CSkyloomWnd::OpenSnapshotViewer() {
  return OpenToolWindow(snapshotViewer_, ToolWindowKind::kSingle, [this] {
    SnapshotViewerLinks links;
    // Asking for the rate has side effects: with a live Verify Track window it opens Blink Stacks
    // if needed, hides it, and lets Verify Track fill it before the index is read. Without Verify
    // Track there is no rate.
    links.blinkRate = [this]() -> std::optional<std::int32_t> {
      CVerifyTrackDlg* verify = Live(verifyTrack_);
      CBlinkStacksDlg* blink = verify ? OpenBlinkStacks() : nullptr;
      if (!blink) return std::nullopt;
      blink->ShowWindow(platform::ui::SW_HIDE);
      verify->ShowBlinkStacks();
      return blink->RateIndex();
    };
    return std::make_unique<CSnapshotViewerDlg>(main_, std::move(links), this);
  });
}

// Verify Track goes first, since its reset can still deliver a running measurement and its links
// reach the other two windows.
void CSkyloomWnd::CloseVerifyWindows() {
  verifyTrack_.reset();
  snapshotViewer_.reset();
  blinkStacks_.reset();
}

// A zero record asks for a fresh window. Any other record is passed with its number to the live
// window, or to a new one if none is open, and is dropped if the open fails.
void CSkyloomWnd::OnVerifyTrackMessage(platform::WPARAM record, platform::LPARAM number) {
  if (record == 0) {
    ShowVerifyTrack(true);
    return;
  }
  CVerifyTrackDlg* verify = Live(verifyTrack_);
  if (!verify) verify = ShowVerifyTrack(true);
  if (verify) verify->HandleMsgVerifyTrackShow(record, number);
}
