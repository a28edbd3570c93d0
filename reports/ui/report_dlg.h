#pragma once
// CReportDlg: the "Report (MPC1992 format)" window (template 182) with the 80-column report.

#include "reports/ui/report_text_dlg.h"

class CReportDlg : public CReportTextDlg {
 public:
  CReportDlg(platform::ui::CWnd* parent, OpenSendReportFn openSendReport);

  // key is "ACK " or "AC2 "; see the engine's SetHeaderLine.
  void SetHeaderLine(std::string_view key, std::string_view value);
};
