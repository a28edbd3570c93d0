#pragma once
// CReportADESDlg: the "ADES (PSV-formatted) Report" window (template 252).

#include "reports/ui/report_text_dlg.h"

class CReportADESDlg : public CReportTextDlg {
 public:
  CReportADESDlg(platform::ui::CWnd* parent, OpenSendReportFn openSendReport);
};
