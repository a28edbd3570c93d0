#pragma once
// CPlotSatSitesDlg: the "Sites.txt" window (template 822). It shows tle_plot_sat_sites.txt of
// the data folder as one text; OK writes the text back as the whole file, Cancel leaves it.
// When the file cannot be written the window stays open with the text.

#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_rich_edit_ctrl.h"

class CPlotSatSitesDlg : public CMyDialog {
 public:
  static constexpr int kPlacementVersionSatSites = 0x20000;

  explicit CPlotSatSitesDlg(platform::ui::CWnd* parent);

  void DoDataExchange() override;
  bool OnInitDialog() override;

 private:
  void OnOkButton();

  CMyRichEditCtrl text_;
};
