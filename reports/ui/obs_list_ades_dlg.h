#pragma once
// CObsListADESDlg: the modeless "Observations -- All Targets" window (template 268). It owns the
// observation list and the run list, shows the list sorted and numbered by object, takes the
// records worker code sends it and writes the ADES and 80-column reports of the list.

#include <functional>
#include <string>
#include <string_view>

#include "foundation/ui/base_dialog.h"
#include "foundation/ui/my_list_ctrl.h"
#include "reports/ades_psv_report.h"
#include "reports/obs_record.h"
#include "reports/report_submission.h"

// wParam: the ObsRecord to copy; lParam bit 0 also copies it to the run list, bit 1 is the
// known-object flag.
inline constexpr unsigned MSG_OBS_LIST_ADD = 32804;
inline constexpr unsigned MSG_OBS_LIST_REFILL = 32805;
inline constexpr unsigned MSG_OBS_LIST_RESET = 32808;

// What the main dialog gives the report writers at the moment one runs.
struct ObsListReportSource {
  std::function<AdesReportContext()> context;
  std::function<std::string()> settingsCatalogName;  // NET of an empty list
  std::function<void(std::string_view)> showInfo;    // the main window's information line
  // Puts a written report into its report window; false when that window cannot be had.
  std::function<bool(ReportFormat, std::string_view text)> showReport;
};

class CObsListADESDlg : public CBaseDialog {
 public:
  CObsListADESDlg(platform::ui::CWnd* parent, ObsListReportSource source);

  bool OnInitDialog() override;
  void DoDataExchange() override;

  // Sorts the list, rebuilds the rows and selects the stored row.
  void RefillList();
  // False when the user keeps the list; the run list is not touched.
  bool Reset(bool ask);
  // Sets the mark of the records of the selected rows and clears the others; true when a row
  // is selected.
  bool MarkSelected();
  void DeleteSelected();
  // Both write their file in the data folder; the ADES report is always shown, the 80-column
  // one with show, and then only true when its window could be had.
  bool WriteAdesReport();
  bool WriteMpc1992Report(bool show = false);

  ObsRecordList& Records() { return records_; }
  ObsRecordList& RunRecords() { return runRecords_; }
  CMyListCtrlReg& ListCtrl() { return listCtrl_; }

 private:
  void SelectAndShowRow(int row);
  void SelectAll(bool selected);
  void ShowFailure(std::string_view text, std::string_view caption);
  bool ShowReportFile(ReportFormat format, const std::string& path);

  ObsListReportSource source_;
  ObsRecordList records_;
  ObsRecordList runRecords_;
  CMyListCtrlReg listCtrl_;
  int rowToSelect_ = -1;
};
