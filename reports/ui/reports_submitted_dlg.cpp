#include "reports/ui/reports_submitted_dlg.h"

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "reports/report_submission.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 798;
constexpr std::uint64_t kMostReportBytes = 64ull << 20;

}  // namespace

CReportsSubmittedDlg::CReportsSubmittedDlg(CWnd* parent)
    : CBaseDialog(kPlacementVersion, kTemplate, parent) {
  AddNotifyHandler(kList, NM_CLICK, [this] { SetTimer(kShowTimer, 1); });
}

void CReportsSubmittedDlg::DoDataExchange() {
  BindControl(kList, list_);
  BindControl(kText, text_);
}

bool CReportsSubmittedDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  AddAnchor(kList, 0, 0, 0, 100);
  AddAnchor(kText, 0, 0, 100, 100);
  list_.InsertColumn(CMyListCtrlSubmittedReports::kNumColumn, "Num", 40);
  list_.InsertColumn(CMyListCtrlSubmittedReports::kDateColumn, "Date", 120);
  FillList();
  return true;
}

void CReportsSubmittedDlg::FillList() {
  reports_ = ListSubmittedReports(DataFolderFile(std::string("/") + kReportsArchiveFolder));
  list_.SetReports(reports_);
  for (std::size_t i = 0; i < reports_.size(); ++i) {
    const int row = list_.InsertItem(list_.GetItemCount(), std::to_string(reports_[i].row));
    list_.SetItemText(row, CMyListCtrlSubmittedReports::kDateColumn,
                      SubmittedReportDate(reports_[i]));
    list_.SetItemData(row, static_cast<std::intptr_t>(i));
  }
  SetDlgItemText(kText, "<No report selected>\r\n");
}

void CReportsSubmittedDlg::OnTimer(int id) {
  if (id != kShowTimer) return CBaseDialog::OnTimer(id);
  KillTimer(id);
  ShowSelected();
}

void CReportsSubmittedDlg::ShowSelected() {
  const int row = list_.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return;
  const auto at = static_cast<std::size_t>(list_.GetItemData(row));
  if (at >= reports_.size()) return;
  const auto bytes = ReadWholeFile(reports_[at].path, kMostReportBytes);
  SetDlgItemText(kText, bytes ? std::string(bytes->begin(), bytes->end())
                              : "<Error: Cannot open selected file.>\r\n");
}
