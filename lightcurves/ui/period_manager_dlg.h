#pragma once
// CPeriodManagerDlg: the "Period Manager" window (template 712) for lightcurves with two periods.
// It fixes the current solution as period 1 or 2, writes that period's model value into every
// entry of the plotted sets, shows the data with either or both models subtracted, and keeps
// each period's search parameters to load back into the Period Search window.

#include <array>

#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_list_ctrl.h"
#include "lightcurves/ui/period_search_dlg.h"

class PeriodTools;

struct DualPeriodEntry {
  std::int32_t number = 1;
  double period = -1;  // days
  double rmse = -1;    // x 100
  double previousRmse = -1;
};

class CPeriodManagerDlg : public CMyDialog {
 public:
  static constexpr int kTemplate = 712, kList = 1543, kUpdate1 = 1845, kLoad1 = 1011,
                       kUpdate2 = 1010, kLoad2 = 1012, kNoSubtraction = 1465;

  CPeriodManagerDlg(PeriodTools& tools, platform::ui::CWnd* parent);
  void DoDataExchange() override;
  bool OnInitDialog() override;

  void Refresh();
  void SetSubtraction(std::int32_t bits);
  void UpdatePeriodFromCurrent(int k);
  void LoadSearchParameters(int k);

  std::int32_t unit = 2;
  const std::array<DualPeriodEntry, 2>& Entries() const { return entries_; }
  CMyListCtrlMFC& List() { return list_; }

 private:
  void ShowError(const char* text);

  PeriodTools& tools_;
  std::array<DualPeriodEntry, 2> entries_;
  std::array<PeriodSearchSnapshot, 2> snapshots_;
  CMyListCtrlMFC list_;
};
