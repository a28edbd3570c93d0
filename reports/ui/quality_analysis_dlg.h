#pragma once
// CQualityAnalysisDlg: the modeless "Quality Analysis -- Residuals" window (template 308). It
// lists the rows of qa_resids.txt with their statistics, filters them by batch or station and,
// on opening, gives every record of the ADES list its quality class.

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "foundation/ui/resizing_dialog.h"
#include "reports/qa_residuals.h"
#include "reports/qa_view_settings.h"
#include "reports/ui/my_qa_list_ctrl.h"

class CObsListADESDlg;

class CQualityAnalysisDlg : public CResizingDialog {
 public:
  static constexpr int kList = 1363;
  static constexpr int kSelfOnly = 1204;
  static constexpr int kStationOnly = 1356;
  static constexpr int kStationText = 1324;
  static constexpr int kRefresh = 1124;
  static constexpr int kMinText = 1365;  // then max, mean and median

  // adesList: the ADES list window, null when it is not open.
  CQualityAnalysisDlg(platform::ui::CWnd* parent, std::function<CObsListADESDlg*()> adesList);

  bool OnInitDialog() override;
  void DoDataExchange() override;

  void Refresh();
  // Removes the selected rows from the residuals, each with the first ADES record of its
  // track within one arcsecond; nothing without the ADES list window.
  void DeleteSelectedRows();
  // Every residual and ADES record of the first selected row's track.
  void DeleteTrackOfSelection();
  // A copy of qa_resids.txt at the chosen path with the extension ".csv".
  void CopyToCsv();
  void ViewCsv();
  const std::string& CsvPath() const { return csvPath_; }
  const std::vector<QaResidual>& Rows() const { return rows_; }
  const QaViewSettings& Settings() const { return settings_; }
  CMyQAListCtrl& List() { return list_; }

 private:
  bool Shown(const QaResidual& row) const;
  void FillList();
  void ShowSettings();
  void Toggle(bool QaViewSettings::*setting);
  void StoreAfterDeletion(CObsListADESDlg& list);

  std::function<CObsListADESDlg*()> adesList_;
  std::vector<QaResidual> rows_;
  QaViewSettings settings_;
  std::string csvPath_;
  CMyQAListCtrl list_;
};
