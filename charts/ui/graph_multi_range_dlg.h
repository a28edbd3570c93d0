#pragma once
// CGraphMultiRangeDlg: the "Multi Range Graph" window (template 860): the range search's plot
// with an axis range control at its right for the RMSE and one under it for the range.

#include "charts/ui/axis_range_ctrl.h"
#include "charts/ui/view_multi_range.h"
#include "foundation/ui/resizing_dialog.h"

class CGraphMultiRangeDlg : public CResizingDialog {
 public:
  static constexpr int kTemplate = 860;
  static constexpr int kView = 1518, kVertical = 1519, kHorizontal = 1834;

  explicit CGraphMultiRangeDlg(platform::ui::CWnd* parent);

  void DoDataExchange() override;
  bool OnInitDialog() override;

  // The horizontal control's range into the view's x range, the vertical one's into its RMSE
  // range (negated for an inverted control); each redraws.
  void ApplyFirstAxisRange();
  void ApplySecondAxisRange();
  void RedrawGraph();

  CViewMultiRange& View() { return view_; }
  CAxisRangeCtrl& VerticalRange() { return vertical_; }
  CAxisRangeCtrl& HorizontalRange() { return horizontal_; }

 private:
  CViewMultiRange view_;
  CAxisRangeCtrl vertical_;
  CAxisRangeCtrl horizontal_;
};
