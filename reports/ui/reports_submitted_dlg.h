#pragma once
// CReportsSubmittedDlg: the "Submitted MPC Reports" window (template 798). It lists the archive
// once, when it opens, and shows the file of the row clicked.

#include <vector>

#include "foundation/ui/base_dialog.h"
#include "foundation/ui/my_rich_edit_ctrl.h"
#include "reports/submitted_reports.h"
#include "reports/ui/my_list_ctrl_submitted_reports.h"

class CReportsSubmittedDlg : public CBaseDialog {
 public:
  static constexpr int kList = 1544;
  static constexpr int kText = 1808;
  static constexpr int kShowTimer = 1;

  explicit CReportsSubmittedDlg(platform::ui::CWnd* parent);

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnTimer(int id) override;

  const std::vector<SubmittedReport>& Reports() const { return reports_; }
  CMyListCtrlSubmittedReports& List() { return list_; }

 private:
  void FillList();
  void ShowSelected();

  std::vector<SubmittedReport> reports_;
  CMyListCtrlSubmittedReports list_;
  CMyRichEditCtrl text_;
};
