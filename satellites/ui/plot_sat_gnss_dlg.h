#pragma once
// CPlotSatGNSSDlg: the "Evaluate Observations (GNSS)" window (template 833). It shows
// observations_gnss_check.txt of the data folder, read when the window opens, in one text box
// that fills the window.

#include "foundation/ui/my_rich_edit_ctrl.h"
#include "foundation/ui/resizing_dialog.h"

class CPlotSatGNSSDlg : public CResizingDialog {
 public:
  static constexpr int kPlacementVersionGnss = 0x20000;

  explicit CPlotSatGNSSDlg(platform::ui::CWnd* parent);

  void DoDataExchange() override;
  bool OnInitDialog() override;

 private:
  CMyRichEditCtrl text_;
};
