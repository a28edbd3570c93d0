/*
 * Drives a dialog that steps through the navigator's tracks, shows the motion figures of the
 * current one and controls its playback. The handlers registered at construction change settings_
 * and save it at once, and the Fill methods clamp it to what the loaded frames allow. SnapshotOnly
 * decides between two paths: with a placeholder first frame the snapshot viewer plays the track,
 * otherwise the blink window does. The other windows are reached through the callbacks in links_,
 * any of which may be empty or return null, so each use checks both.
 */
#include "review/ui/verify_track_dlg.h"

#include "foundation/orbit_record.h"
#include "foundation/printf_text.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "platform/ui/controls.h"
#include "review/ui/track_navigator_dlg.h"
#include "review/verify_track_parts.h"
#include "shell/skyloom_dlg.h"
#include "tracker/fast_track_record.h"
#include "viewer/ui/blink_stacks_dlg.h"
#include "viewer/ui/img_viewer_dlg.h"
#include "viewer/ui/snapshot_viewer_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kTrackText = 1013, kLabelText = 1342, kSpeedText = 1343, kPaText = 1344;
constexpr int kFollow = 1204, kRateCombo = 1348, kStacksCombo = 1340, kObsCombo = 1361;
constexpr int kAdvanced = 1356, kPhotometryCombo = 1362;
constexpr int kPrev = 1049, kNext = 1054, kAdd = 1310, kPause = 1345, kRefresh = 1341;
constexpr int kProgress = 1395;
constexpr int kInitialRate = 7;  // 400 ms

std::string CountText(int count, const char* one, const char* many) {
  return PrintfText("%i %s", count, count == 1 ? one : many);
}

// Entry i of the list stands for the count i + 1, and the selection handlers and the Fill methods
// rely on that offset. With largest 3 the entries read "1 stack", "2 stacks", "3 stacks".
void FillCountCombo(CComboBox* combo, int largest, const char* one, const char* many) {
  if (!combo) return;
  combo->ResetContent();
  for (int i = 1; i <= largest; ++i) combo->AddString(CountText(i, one, many));
}

void ShowMotionTexts(CDialog& dlg, int number, const std::string& label, double speed, double pa) {
  dlg.SetDlgItemText(kTrackText, PrintfText("%i", number));
  dlg.SetDlgItemText(kLabelText, label);
  dlg.SetDlgItemText(kSpeedText, PrintfText("%.2f arcsec/min", speed));
  dlg.SetDlgItemText(kPaText, PrintfText("%.1f degrees", pa));
}

}  // namespace

// main_ is kept as a reference, so the main window must outlive this dialog.
CVerifyTrackDlg::CVerifyTrackDlg(CSkyloomDlg& main, VerifyTrackLinks links, CWnd* parent)
    : CMyDialog(kVerifyTrackPlacementVersion, kVerifyTrackTemplate, parent),
      main_(main),
      links_(std::move(links)) {
  RegisterHandlers();
}

void CVerifyTrackDlg::RegisterHandlers() {
  // Wraps a selection handler so that it runs only when the combo exists and has a selection;
  // handlers may therefore take the index as zero or more.
  const auto combo = [this](int id, auto handler) {
    AddNotifyHandler(id, CBN_SELCHANGE, [this, id, handler] {
      if (auto* c = Item<CComboBox>(id); c && c->GetCurSel() >= 0) handler(c->GetCurSel());
    });
  };
  combo(kRateCombo, [this](int) { OnRateChosen(); });
  combo(kStacksCombo, [this](int index) {
    settings_.stacks = index + 1;
    SaveSettings();
    ShowCurTrack();
  });
  combo(kObsCombo, [this](int index) {
    settings_.observations = index + 1;
    SaveSettings();
  });
  combo(kPhotometryCombo, [this](int index) {
    settings_.substackPhotometry = index;
    SaveSettings();
  });
  AddCommandHandler(kAdvanced, [this] {
    // Refilling must come before saving, because it can change settings_.observations: the new
    // mode has its own limit, and advanced mode presets the count.
    settings_.advancedMode = settings_.advancedMode ? 0 : 1;
    CheckDlgButton(kAdvanced, settings_.advancedMode ? BST_CHECKED : BST_UNCHECKED);
    FillObservationCountCombo();
    SaveSettings();
  });
  AddCommandHandler(kFollow, [this] {
    if (CBlinkStacksDlg* blink = links_.blinkStacks ? links_.blinkStacks(false) : nullptr) {
      blink->OnFollowTarget();
      // The check mark is read back from the blink window after the toggle, so the button shows
      // that window's state and not its own.
      CheckDlgButton(kFollow, blink->Follow() ? BST_CHECKED : BST_UNCHECKED);
    }
  });
  AddCommandHandler(kPrev, [this] { ShowNavigatorTrack(-1); });
  AddCommandHandler(kNext, [this] { ShowNavigatorTrack(1); });
  AddCommandHandler(kRefresh, [this] { ShowNavigatorTrack(0); });
  AddCommandHandler(kPause, [this] { OnPause(); });
  AddCommandHandler(kAdd, [this] { OnAddObservations(); });
  AddMessageHandler(MSG_VERIFY_TRACK_SHOW, [this](platform::Message& m) {
    HandleMsgVerifyTrackShow(m.wParam, m.lParam);
    return platform::LRESULT{0};
  });
  AddMessageHandler(MSG_VERIFY_OBSERVATIONS_DONE, [this](platform::Message& m) {
    // A zero wParam is a close request, any other value is the address of an ObservationRun, which
    // must still be alive when the message is handled. The qualified call goes straight to the
    // base class, bypassing any override here.
    if (m.wParam == 0) {  // the close asked for during a measurement
      CMyDialog::EndModeless();
      return platform::LRESULT{0};
    }
    OnObservationsDone(*reinterpret_cast<ObservationRun*>(m.wParam), m.lParam != 0);
    return platform::LRESULT{1};
  });
}

bool CVerifyTrackDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  // The settings have to be loaded before the combos are filled, since filling clamps the loaded
  // values and selects the matching entries.
  review::LoadVerifyTrackSettings(settings_);
  if (auto* c = Item<CComboBox>(kPhotometryCombo)) c->SetCurSel(settings_.substackPhotometry);
  FillObservationCountCombo();
  FillStackCombo();
  if (auto* c = Item<CComboBox>(kRateCombo)) c->SetCurSel(kInitialRate);
  CheckDlgButton(kAdvanced, settings_.advancedMode ? BST_CHECKED : BST_UNCHECKED);
  if (auto* bar = Item<CProgressCtrl>(kProgress)) {
    bar->SetRange32(0, 100);
    bar->SetPos(0);
  }
  // Snapshots fix these choices, so the controls are set and disabled. This runs after the combos
  // are filled; index 2 is the entry for 3 stacks. Only the controls change here: settings_ keeps
  // its stacks and advancedMode values.
  if (SnapshotOnly()) {
    CheckDlgButton(kFollow, BST_CHECKED);
    GetDlgItem(kFollow)->EnableWindow(false);
    if (auto* c = Item<CComboBox>(kStacksCombo)) c->SetCurSel(2);
    GetDlgItem(kStacksCombo)->EnableWindow(false);
    CheckDlgButton(kAdvanced, BST_UNCHECKED);
    GetDlgItem(kAdvanced)->EnableWindow(false);
  }
  return true;
}

bool CVerifyTrackDlg::SnapshotOnly() const {
  // With no frames loaded the answer is false, so the dialog then behaves as for full images.
  const ImgFrame* first = main_.FirstFrame();
  return first && first->placeholder;
}

std::int32_t CVerifyTrackDlg::FrameCount() const {
  return static_cast<std::int32_t>(main_.runFrames.size());
}

void CVerifyTrackDlg::SaveSettings() const {
  review::SaveVerifyTrackSettings(settings_);
}

void CVerifyTrackDlg::FillStackCombo() {
  const std::int32_t largest = StackCountLimit(FrameCount(), SnapshotOnly());
  // The limit must be at least 1, as std::clamp is undefined when the upper bound is below the
  // lower. A stored 9 with a limit of 5 becomes 5 and selects index 4.
  settings_.stacks = std::clamp(settings_.stacks, 1, largest);
  auto* combo = Item<CComboBox>(kStacksCombo);
  FillCountCombo(combo, largest, "stack", "stacks");
  if (combo) combo->SetCurSel(settings_.stacks - 1);
}

void CVerifyTrackDlg::FillObservationCountCombo() {
  const std::int32_t frames = FrameCount();
  const bool advanced = settings_.advancedMode != 0;
  // Advanced mode with full images replaces any earlier choice by the frame count, which the clamp
  // below then cuts to the limit.
  if (advanced && !SnapshotOnly()) settings_.observations = frames;
  const std::int32_t largest = ObservationCountLimit(frames, advanced, SnapshotOnly());
  settings_.observations = std::clamp(settings_.observations, 1, largest);
  auto* combo = Item<CComboBox>(kObsCombo);
  FillCountCombo(combo, largest, "observation", "observations");
  if (combo) combo->SetCurSel(settings_.observations - 1);
}

void CVerifyTrackDlg::ShowTrackInfo(const TrackRecord& track) {
  const auto* known = static_cast<const OrbitRecord*>(track.knownObject);
  ShowMotionTexts(*this, track.Num, known ? known->name : "Unidentified", track.speed,
                  track.positionAngle);
}

void CVerifyTrackDlg::ShowFastTrackInfo(const FastTrackRecord& track) {
  std::string label = "Unidentified";
  // The satellite name wins over a known match when a track has both.
  if (track.SatName)
    label = *track.SatName;
  else if (track.KnownMatch)
    label = track.KnownMatch->name;
  ShowMotionTexts(*this, track.RowNumber, label, track.Rate, track.PA);
}

void CVerifyTrackDlg::StopImageManagerPlayback() const {
  if (CImageManagerDlg* manager = links_.imageManager ? links_.imageManager() : nullptr)
    manager->StopAnimation();
}

// A step of -1 or 1 moves the navigator's selection; 0 shows again whatever is selected there now,
// which may differ from track_. Nothing happens until a track has been set.
void CVerifyTrackDlg::ShowNavigatorTrack(int step) {
  CTrackNavigatorDlg* navigator = links_.navigator ? links_.navigator() : nullptr;
  if (!track_ || !main_.FirstFrame() || !navigator) return;
  if (step != 0) {
    if (CImgViewerDlg* viewer = links_.viewer ? links_.viewer(false) : nullptr) {
      viewer->panels.ClearStackLabels();
      viewer->panels.stackInfoValid = 0;
    }
    if (step < 0)
      navigator->SelectPreviousTrack();
    else
      navigator->SelectNextTrack();
  }
  track_ = navigator->GetSelectedTrack();
  // Without a selection the first row is used. An empty list leaves track_ null, and later steps
  // return early until it is set again.
  if (!track_ && navigator->List().GetItemCount() > 0) track_ = navigator->List().TrackAt(0);
  if (!track_) return;
  ShowTrackInfo(*track_);
  if (SnapshotOnly())
    ShowCurTrack_Snapshot();
  else
    ShowCurTrack();
  // The caption is the pause state that OnPause reads, so it is reset for the newly shown track.
  SetDlgItemText(kPause, "Pause");
}

void CVerifyTrackDlg::OnPause() {
  CBlinkStacksDlg* blink = links_.blinkStacks ? links_.blinkStacks(false) : nullptr;
  CSnapshotViewerDlg* snapshots = links_.snapshotViewer ? links_.snapshotViewer(false) : nullptr;
  // The caption alone tells playing from paused, so its text must match the strings set here and
  // in ShowNavigatorTrack.
  if (GetDlgItemText(kPause) == "Pause") {
    SetDlgItemText(kPause, "Resume");
    if (SnapshotOnly()) {
      if (snapshots) snapshots->StopAnimation();
    } else if (blink) {
      blink->PauseBlinking();
    }
    return;
  }
  StopImageManagerPlayback();
  SetDlgItemText(kPause, "Pause");
  if (SnapshotOnly()) {
    if (snapshots) snapshots->RestartAnimation();
  } else if (blink) {
    blink->StartBlinking();
  }
}

void CVerifyTrackDlg::OnRateChosen() {
  // The combo is used unchecked because the registered wrapper has already found it with a valid
  // selection.
  const int rate = Item<CComboBox>(kRateCombo)->GetCurSel();
  if (CBlinkStacksDlg* blink = links_.blinkStacks ? links_.blinkStacks(true) : nullptr) {
    blink->ShowWindow(SW_HIDE);
    blink->SetRateIndex(rate);  // the snapshot viewer follows through the blink window
  }
}
