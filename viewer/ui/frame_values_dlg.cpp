#include "viewer/ui/frame_values_dlg.h"

namespace {

constexpr int kTemplate = 315;
constexpr int kGridControl = 1518;

}  // namespace

CFrameValuesDlg::CFrameValuesDlg(platform::ui::CWnd* parent)
    : CMyDialog(kFrameValuesPlacementVersion, kTemplate, parent) {
  grid_.ComputeCellSizes();
}

void CFrameValuesDlg::DoDataExchange() {
  BindControl(kGridControl, grid_);
}
