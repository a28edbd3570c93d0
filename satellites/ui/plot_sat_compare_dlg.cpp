#include "satellites/ui/plot_sat_compare_dlg.h"

#include <algorithm>

using namespace platform::ui;

namespace {

constexpr int kList = 1544, kSummary = 1324;
constexpr int kSelectTimer = 19;

constexpr struct {
  const char* heading;
  int width;
} kColumns[] = {{"Num", 50},     {"Date", 140},         {"Elapsed(min)", 60}, {"Coord1", 160},
                {"Coord2", 160}, {"Dist (arcmin)", 80}, {"Dist (km)", 80}};

}  // namespace

CPlotSatCompareDlg::CPlotSatCompareDlg(PlotSatCompareLinks links, CWnd* parent)
    : CResizingDialog(kPlotSatComparePlacementVersion, kPlotSatCompareTemplate, parent),
      links_(std::move(links)) {
  AddNotifyHandler(kList, LVN_ITEMCHANGED, [this] { OnSelectionChanged(); });
}

void CPlotSatCompareDlg::DoDataExchange() {
  BindControl(kList, list_);
  BindControl(kSummary, summary_);
}

bool CPlotSatCompareDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  for (std::size_t c = 0; c < std::size(kColumns); ++c)
    list_.InsertColumn(static_cast<int>(c), kColumns[c].heading, kColumns[c].width);
  AddControl(kList, kStretch, kStretch, true);
  AddControl(kSummary, kStretch, kMove, true);
  ShowSummary();
  return true;
}

void CPlotSatCompareDlg::Fill(std::vector<TleCompareRow> rows, const TleCompareSummary& summary) {
  values_ = summary;
  rows_.clear();
  list_.DeleteAllItems();
  for (const TleCompareRow& row : rows) AddRow(row);
  WidenColumnsToContent();
  ShowSummary();
}

void CPlotSatCompareDlg::WidenColumnsToContent() {
  std::vector<int> widths;
  for (int c = 0; c < kTleCompareColumns; ++c) widths.push_back(list_.GetColumnWidth(c));
  list_.FitColumnsToContent();
  for (int c = 0; c < kTleCompareColumns; ++c)
    list_.SetColumnWidth(c, std::max(widths[c], list_.GetColumnWidth(c)));
}

void CPlotSatCompareDlg::AddRow(const TleCompareRow& row) {
  const int index = static_cast<int>(rows_.size());
  rows_.push_back(row);
  const auto texts = TleCompareRowTexts(row, index);
  list_.InsertItem(index, texts[0]);
  for (int c = 1; c < kTleCompareColumns; ++c) list_.SetItemText(index, c, texts[c]);
}

void CPlotSatCompareDlg::ShowSummary() {
  summary_.SetWindowText(TleCompareSummaryText(values_));
}

void CPlotSatCompareDlg::OnSelectionChanged() {
  SetTimer(kSelectTimer, 1);
}

void CPlotSatCompareDlg::OnTimer(int id) {
  if (id != kSelectTimer) return CResizingDialog::OnTimer(id);
  KillTimer(kSelectTimer);
  const int row = list_.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0 || row >= static_cast<int>(rows_.size()) || !links_.moveViewerToTime) return;
  links_.moveViewerToTime(rows_[row].time1);
}
