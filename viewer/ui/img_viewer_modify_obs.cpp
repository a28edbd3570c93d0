// The viewer's side of the Modify Observation window.
#include "reports/ui/modify_observation_dlg.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "shell/ui/main_window_of.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

constexpr double kNudgeStep = 0.1;  // display pixels

}  // namespace

void CImgViewerDlg::OpenModifyObservation(double x, double y) {
  CModifyObservationDlg* dlg =
      OpenToolWindow(modifyObservationDlg_, ToolWindowKind::kReplace,
                     [this] { return std::make_unique<CModifyObservationDlg>(this); });
  dlg->SetPosition(x, y);
  Redraw();
}

CModifyObservationDlg* CImgViewerDlg::ModifyObservationWindow() const {
  return modifyObservationDlg_ && modifyObservationDlg_->IsWindow() ? modifyObservationDlg_.get()
                                                                    : nullptr;
}

bool CImgViewerDlg::RemeasureObservation(int mode, double& x, double& y) {
  if (mode != 0 && mode != 1) return false;
  CSkyloomWnd* window = SkyloomWndOf(mainDlg);
  CObsListADESDlg* list = window ? window->ObsList() : nullptr;
  const ObsRecord* selected = list && list->IsWindow() ? list->GetSelectedRecord() : nullptr;
  if (!selected) return false;
  std::optional<PixelPosition> position;
  if (mode == 0) position = PixelPosition{x, y};
  ObsRecord measured;
  if (!CreateObservationAtCenter(&measured, selected->kind, position)) return false;
  x = measured.x;
  y = measured.y;
  return list->ReplaceSelectedRecord(measured);
}

bool CImgViewerDlg::NudgeModifyObservation(int arrow) {
  CModifyObservationDlg* dlg = ModifyObservationWindow();
  if (!dlg || !dlg->MoveWithArrows()) return false;
  const auto position = dlg->ActivePosition();
  if (!position) return false;
  const DisplayTransform transform = Transform();
  PixelPosition d = transform.ImageToDisplay(PixelPosition{position->first, position->second});
  if (arrow == kArrowUp) d.y -= kNudgeStep;
  if (arrow == kArrowDown) d.y += kNudgeStep;
  if (arrow == kArrowLeft) d.x -= kNudgeStep;
  if (arrow == kArrowRight) d.x += kNudgeStep;
  const PixelPosition image = transform.DisplayToImage(d);
  dlg->SetPosition(image.x, image.y);
  Redraw();
  return true;
}
