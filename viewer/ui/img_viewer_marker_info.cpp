// The viewer's Markers window: opened beside the viewer, refreshed after every marker change,
// and the prediction it shows drawn by the view.
#include "shell/ui/tool_window_opener.h"
#include "viewer/ui/img_viewer_dlg.h"
#include "viewer/ui/marker_dlg.h"

namespace {

constexpr int kCmdMarkerInfo = 33241;

}  // namespace

void CImgViewerDlg::RegisterMarkerInfoCommands() {
  AddCommandHandler(kCmdMarkerInfo, [this] { OpenMarkerInfo(); });
  AddCommandHandler(kViewPsfButton, [this] { ShowPsfAtCenter(true); });
}

void CImgViewerDlg::OpenMarkerInfo() {
  CMarkerDlg& dlg = *OpenToolWindow(markerDlg_, ToolWindowKind::kReplace,
                                    [this] { return std::make_unique<CMarkerDlg>(*this, this); });
  const platform::ui::Rect viewer = GetWindowRect();
  const platform::ui::Rect own = dlg.GetWindowRect();
  dlg.PlaceWindow({viewer.right, own.top, viewer.right + own.Width(), own.bottom});
}

CMarkerDlg* CImgViewerDlg::MarkerWindow() const {
  return markerDlg_ && markerDlg_->IsWindow() ? markerDlg_.get() : nullptr;
}

void CImgViewerDlg::UpdateMarkerWindow() {
  if (CMarkerDlg* markers = MarkerWindow()) markers->UpdateMarkerInfo();
}

void CImgViewerDlg::FillPrediction(ViewOverlayInputs& in) const {
  const CMarkerDlg* markers = MarkerWindow();
  if (!markers) return;
  in.predictionHours = markers->predictionHours;
  double x = 0.0, y = 0.0;
  markers->PredictPosition(marker1, marker2, markers->predictionHours, x, y);
  in.predictedPosition = {x, y};
}
