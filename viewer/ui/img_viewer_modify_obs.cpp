// The viewer's side of the Modify Observation window.
#include "reports/ui/modify_observation_dlg.h"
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

bool CImgViewerDlg::RemeasureObservation(int mode, double&, double&) {
  if (mode != 0 && mode != 1) return false;
  // The observation list window, whose chosen record is measured again and replaced, is not
  // part of the main window yet: without it there is nothing to measure.
  return false;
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
