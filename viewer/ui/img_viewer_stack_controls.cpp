// The "Dynamic Stacking" controls beside the view, and a caller's image shown as the tracked
// layer.
#include <array>

#include "foundation/printf_text.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "platform/ui/controls.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "reports/ui/observations_dlg.h"
#include "review/ui/track_astrometry_dlg.h"
#include "review/ui/verify_track_dlg.h"
#include "shell/ui/main_window_of.h"
#include "shell/ui/skyloom_wnd.h"
#include "viewer/ui/blink_stacks_dlg.h"
#include "viewer/ui/img_viewer_dlg.h"

using namespace platform::ui;

namespace {

constexpr std::array<const char*, 6> kStackModeRows = {
    "Abv (motion layer)", "Average", "Maximum", "Median", "K-Sigma (Regular)", "K-Sigma (Median)"};
constexpr std::int32_t kModeMotionLayer = 0;
constexpr std::int32_t kModeKSigmaRegular = 4, kModeKSigmaMedian = 5;
constexpr int kVerifyPause = 1345;

// Where the stack on show came from (stackSource).
enum StackSource {
  kFromImageManager,
  kFromTrackPositions,
  kFromViewer,
  kFromObservation,
  kFromAdes
};

template <class Window>
Window* Live(Window* window) {
  return window && window->IsWindow() ? window : nullptr;
}

}  // namespace

void CImgViewerDlg::RegisterStackControls() {
  AddNotifyHandler(kStackModeCombo, CBN_SELCHANGE, [this] { OnStackModeChanged(); });
  for (int radio : {kZeroMotionRadio, kTrackedRadio})
    AddCommandHandler(radio, [this, radio] { OnLayerRadio(radio); });
}

void CImgViewerDlg::FillStackModeCombo() {
  stackMode_.ResetContent();
  for (const char* row : kStackModeRows) stackMode_.AddString(row);
  stackMode_.SetCurSel(settings.stackMode);
  iter_.SetWindowText(PrintfText("%i", ksIterations));
  kappa_.SetWindowText(PrintfText("%.2f", static_cast<double>(ksKappa)));
  const bool kSigma =
      settings.stackMode == kModeKSigmaRegular || settings.stackMode == kModeKSigmaMedian;
  for (int id : {kIterLabel, kIterEdit, kKappaLabel, kKappaEdit})
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(kSigma);
  CheckDlgButton(kZeroMotionRadio,
                 settings.viewLayer == kZeroMotionLayer ? BST_CHECKED : BST_UNCHECKED);
  const bool tracked =
      settings.viewLayer == kTrackedLayer || settings.viewLayer == kAboveBackgroundLayer;
  CheckDlgButton(kTrackedRadio, tracked ? BST_CHECKED : BST_UNCHECKED);
}

void CImgViewerDlg::OnStackModeChanged() {
  const int row = stackMode_.GetCurSel();
  if (row < 0) return;
  settings.stackMode = row;
  if (row == kModeMotionLayer)
    settings.viewLayer = kAboveBackgroundLayer;
  else if (settings.viewLayer == kAboveBackgroundLayer)
    settings.viewLayer = kTrackedLayer;
  StoreStackChoice();
  // A single frame shown again by the image manager ends the blink that is to restart.
  const bool blinking = layers.blinking;
  RebuildStackFromSource();
  Redraw();
  RestartVerifyBlink(blinking);
}

void CImgViewerDlg::OnLayerRadio(int radio) {
  if (radio == kZeroMotionRadio)
    settings.viewLayer = kZeroMotionLayer;
  else if (settings.viewLayer == kZeroMotionLayer)
    settings.viewLayer = kTrackedLayer;
  StoreStackChoice();
  Redraw();
  RestartVerifyBlink(layers.blinking);
}

void CImgViewerDlg::StoreStackChoice() {
  FillStackModeCombo();
  SaveSettings();
  levels.levelsBuffer = nullptr;  // the next redraw takes the levels of the new choice
}

void CImgViewerDlg::RestartVerifyBlink(bool blinking) {
  CSkyloomWnd* window = SkyloomWndOf(mainDlg);
  CVerifyTrackDlg* verify = window ? Live(window->VerifyTrack()) : nullptr;
  if (!verify || !blinking) return;
  verify->ShowCurTrack();
  verify->SetDlgItemText(kVerifyPause, "Pause");
}

void CImgViewerDlg::RebuildStackFromSource() {
  CSkyloomWnd* window = SkyloomWndOf(mainDlg);
  switch (stackSource) {
    case kFromImageManager:
      if (CImageManagerDlg* manager = ImageManager()) manager->OnSelectionChanged();
      break;
    case kFromTrackPositions:
      if (CTrackAstrometryDlg* positions = window ? Live(window->TrackPositions()) : nullptr) {
        const int row = positions->List().GetNextItem(-1, LVNI_SELECTED);
        if (row >= 0) positions->AnimateStep(row + 1);
      }
      break;
    case kFromObservation:
      if (CObservationsDlg* observations = window ? Live(window->Observations()) : nullptr)
        observations->ShowObservation();
      break;
    case kFromAdes:
      if (CObsListADESDlg* list = window ? Live(window->ObsList()) : nullptr)
        list->ShowSelectedObservation();
      break;
    default:  // the viewer's own stack stays
      break;
  }
}

bool CImgViewerDlg::ShowExternalImage(std::span<const std::uint16_t> pixels) {
  const auto size = static_cast<std::size_t>(frameWidth) * static_cast<std::size_t>(frameHeight);
  if (size == 0 || pixels.size() != size) return false;
  SetMotionStack(pixels, StackMotion{});
  settings.viewLayer = kTrackedLayer;
  if (CSkyloomWnd* window = SkyloomWndOf(mainDlg))
    if (CBlinkStacksDlg* blink = Live(window->BlinkStacks())) blink->PauseBlinking();
  layers.hasStacks = true;
  layers.blinking = false;
  panels.ClearStackLabels();
  panels.stackInfoValid = 0;
  Redraw();
  stackSource = kFromViewer;
  return true;
}
