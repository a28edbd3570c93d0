#pragma once
// CPeriodListDlg: the "Period List" window (template 513): the candidate periods of the last
// period search, best first, with their amplitudes, RMSE values and their ratios to the best one;
// choosing a row makes its period the current solution.

#include <vector>

#include "foundation/ui/my_list_ctrl.h"
#include "foundation/ui/resizing_dialog.h"
#include "lightcurves/period_search.h"

class PeriodTools;

// Sorts by the candidates the rows' item data index.
class CMyListCtrlPeriodList : public CMyListCtrlMFC {
 public:
  const std::vector<PeriodCandidate>* candidates = nullptr;
  int OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) override;
};

class CPeriodListDlg : public CResizingDialog {
 public:
  static constexpr int kTemplate = 513, kList = 1543;

  CPeriodListDlg(PeriodTools& tools, platform::ui::CWnd* parent);
  void DoDataExchange() override;
  bool OnInitDialog() override;

  void Refresh();
  void ApplySelectedPeriod();

  std::vector<PeriodCandidate> candidates;
  std::int32_t unit = 3;
  CMyListCtrlPeriodList& List() { return list_; }

 private:
  void AddRow(std::size_t index, double& referencePeriod, double& referenceRmse);

  PeriodTools& tools_;
  CMyListCtrlPeriodList list_;
};
