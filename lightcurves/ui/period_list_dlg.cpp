/*
 * Shows the candidate periods of a search as sortable rows and feeds a chosen row back into the
 * search window. The owner fills the candidates and the unit, then calls Refresh, which rebuilds
 * the rows and computes each candidate's ratios to the first one. Every row carries its
 * candidate's index as item data, so sorting the list never reorders the vector itself.
 */
#include "lightcurves/ui/period_list_dlg.h"

#include <cstdlib>

#include "foundation/printf_text.h"
#include "lightcurves/ui/period_search_dlg.h"
#include "lightcurves/ui/period_tools.h"

using namespace platform::ui;

namespace {

// A NaN on either side gives 1, since both comparisons fail.
int Compare(double a, double b) {
  return a < b ? -1 : a == b ? 0 : 1;
}

}  // namespace

int CMyListCtrlPeriodList::OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) {
  if (!candidates) return 0;
  const auto n = static_cast<std::intptr_t>(candidates->size());
  // Rows can briefly hold indices from an earlier, longer candidate vector until Refresh runs, so
  // an index out of range compares as equal instead of being read.
  if (data1 < 0 || data2 < 0 || data1 >= n || data2 >= n) return 0;
  const PeriodCandidate& a = (*candidates)[static_cast<std::size_t>(data1)];
  const PeriodCandidate& b = (*candidates)[static_cast<std::size_t>(data2)];
  switch (column) {
    case 0:
      return Compare(a.row, b.row);
    case 1:
      return Compare(a.period, b.period);
    case 2:
      return Compare(a.amplitude, b.amplitude);
    case 3:
      return Compare(a.rmse, b.rmse);
    case 4:
      return Compare(a.factorX, b.factorX);
    case 5:
      return Compare(a.factorY, b.factorY);
    default:
      return 0;
  }
}

CPeriodListDlg::CPeriodListDlg(PeriodTools& tools, CWnd* parent)
    : CResizingDialog(kPlacementVersion, kTemplate, parent), tools_(tools) {
  // The list control reads this window's own vector through the pointer, so replacing the contents
  // needs no new binding.
  list_.candidates = &candidates;
  AddNotifyHandler(kList, LVN_ITEMCHANGED, [this] { ApplySelectedPeriod(); });
  AddNotifyHandler(kList, NM_CLICK, [this] { ApplySelectedPeriod(); });
}

void CPeriodListDlg::DoDataExchange() {
  BindControl(kList, list_);
}

bool CPeriodListDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  list_.InsertColumn(0, "Num", 60);
  list_.InsertColumn(1, "Period", 110);
  list_.InsertColumn(2, "Amp", 70);
  list_.InsertColumn(3, "RMSE (x0.01 mag)", 120);
  list_.InsertColumn(4, "Factor (X)", 100);
  list_.InsertColumn(5, "Factor (Y)", 100);
  list_.InsertColumn(6, "Note", 280);
  AddControl(kList, kStretch, kStretch, true);
  return true;
}

void CPeriodListDlg::Refresh() {
  list_.DeleteAllItems();
  // AddRow fills these two from candidate 0 and reads them for the later ones, so the rows must be
  // added in vector order.
  double referencePeriod = 0, referenceRmse = 0;
  for (std::size_t k = 0; k < candidates.size(); ++k) AddRow(k, referencePeriod, referenceRmse);
  list_.SetColumnHeading(1, PrintfText("Period (%s)", GetTimeUnitName(unit).c_str()));
}

void CPeriodListDlg::AddRow(std::size_t index, double& referencePeriod, double& referenceRmse) {
  PeriodCandidate& c = candidates[index];
  const int row =
      list_.InsertItem(list_.GetItemCount(), PrintfText("%i", static_cast<int>(index) + 1));
  list_.SetItemData(row, static_cast<std::intptr_t>(index));
  c.row = row;
  if (index == 0) {
    referencePeriod = c.period;
    referenceRmse = c.rmse;
    c.factorX = c.factorY = 1.0;
  } else {
    // With a best period of 0.2 days, a candidate of 0.4 days gets factor 2.0. A zero reference
    // gives 0 instead of a division by zero.
    c.factorX = referencePeriod != 0 ? c.period / referencePeriod : 0.0;
    c.factorY = referenceRmse != 0 ? c.rmse / referenceRmse : 0.0;
  }
  list_.SetItemText(row, 1, PrintfText("%f", DaysToTimeUnit(c.period, unit)));
  list_.SetItemText(row, 2, PrintfText("%.3f", c.amplitude));
  list_.SetItemText(row, 3, PrintfText("%f", c.rmse));
  list_.SetItemText(row, 4, PrintfText("%f", c.factorX));
  list_.SetItemText(row, 5, PrintfText("%f", c.factorY));
  if (const std::string note = CandidateNote(c); !note.empty()) list_.SetItemText(row, 6, note);
}

void CPeriodListDlg::ApplySelectedPeriod() {
  CPeriodSearchDlg* search = tools_.Search();
  if (!search) return;
  const int row = list_.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return;
  // The period and RMSE come from the row's text, so they carry the six decimals shown, not the
  // candidate's full precision. The conversion to days assumes that the list shows the same unit
  // as the search window.
  const double shown = std::atof(list_.GetItemText(row, 1).c_str());
  const double rmse = std::atof(list_.GetItemText(row, 3).c_str());
  search->ApplyPeriod(ConvertTimeUnit(shown, search->Settings().timeUnit, 3), rmse, true);
}
