#include "charts/ui/graph_multi_range_dlg.h"

namespace {

constexpr int kGraphPlacementVersion = 0x1FFFF;

void Configure(CAxisRangeCtrl& control, void* owner, void (*changed)(void*), bool horizontal,
               bool inverted, double low, double high) {
  control.callbackOwner = owner;
  control.onRangeChanged = changed;
  control.range.isHorizontal = horizontal;
  control.isInverted = inverted;
  control.range.minValue = control.range.lowValue = low;
  control.range.maxValue = control.range.highValue = high;
}

}  // namespace

CGraphMultiRangeDlg::CGraphMultiRangeDlg(platform::ui::CWnd* parent)
    : CResizingDialog(kGraphPlacementVersion, kTemplate, parent) {}

void CGraphMultiRangeDlg::DoDataExchange() {
  BindControl(kView, view_);
  BindControl(kVertical, vertical_);
  BindControl(kHorizontal, horizontal_);
}

bool CGraphMultiRangeDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  Configure(
      horizontal_, this,
      [](void* self) { static_cast<CGraphMultiRangeDlg*>(self)->ApplyFirstAxisRange(); }, true,
      false, 0.0, 20.0);
  Configure(
      vertical_, this,
      [](void* self) { static_cast<CGraphMultiRangeDlg*>(self)->ApplySecondAxisRange(); }, false,
      true, -3.0, -0.0);
  AddControl(kHorizontal, kStretch, kMove, true);
  AddControl(kVertical, kMove, kStretch, true);
  AddControl(kView, kStretch, kStretch, true);
  return true;
}

void CGraphMultiRangeDlg::ApplyFirstAxisRange() {
  const AxisRangeState& r = horizontal_.range;
  if (horizontal_.isInverted)
    view_.SetXRange(-r.highValue, -r.lowValue);
  else
    view_.SetXRange(r.lowValue, r.highValue);
  RedrawGraph();
}

void CGraphMultiRangeDlg::ApplySecondAxisRange() {
  const AxisRangeState& r = vertical_.range;
  if (vertical_.isInverted)
    view_.SetRmseRange(-r.highValue, -r.lowValue);
  else
    view_.SetRmseRange(r.lowValue, r.highValue);
  RedrawGraph();
}

void CGraphMultiRangeDlg::RedrawGraph() {
  view_.RedrawGraph();
  vertical_.Invalidate(false);
  horizontal_.Invalidate(false);
}
