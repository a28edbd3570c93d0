// The main window's report windows: the MPC and ADES report windows that the report writers
// fill, the send window that reads them, and the archive of submitted reports.
#include "reports/report_submission.h"
#include "reports/ui/report_ades_dlg.h"
#include "reports/ui/report_dlg.h"
#include "reports/ui/reports_submitted_dlg.h"
#include "reports/ui/send_report_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"

CReportDlg* CSkyloomWnd::OpenReportMpc1992() {
  return OpenToolWindow(reportMpc1992_, ToolWindowKind::kReplace, [this] {
    return std::make_unique<CReportDlg>(this, [this](ReportFormat f) { OpenSendReport(f); });
  });
}

CReportADESDlg* CSkyloomWnd::OpenReportAdes() {
  return OpenToolWindow(reportAdes_, ToolWindowKind::kReplace, [this] {
    return std::make_unique<CReportADESDlg>(this, [this](ReportFormat f) { OpenSendReport(f); });
  });
}

bool CSkyloomWnd::ShowReport(ReportFormat format, std::string_view text) {
  CReportTextDlg* window = format == ReportFormat::kAdes
                               ? static_cast<CReportTextDlg*>(OpenReportAdes())
                               : static_cast<CReportTextDlg*>(OpenReportMpc1992());
  if (!window || !window->IsWindow()) return false;
  window->SetReportText(text);
  return true;
}

void CSkyloomWnd::ShowReportWindow(ReportFormat format) {
  CReportTextDlg* kept = format == ReportFormat::kAdes
                             ? static_cast<CReportTextDlg*>(reportAdes_.get())
                             : static_cast<CReportTextDlg*>(reportMpc1992_.get());
  if (kept && kept->IsWindow()) {
    kept->ShowWindow(platform::ui::SW_SHOW);
    if (IsInteractive()) RaiseToolWindow(*kept);
  } else if (format == ReportFormat::kAdes) {
    OpenReportAdes();
  } else {
    OpenReportMpc1992();
  }
}

CSendReportDlg* CSkyloomWnd::OpenSendReport(ReportFormat format) {
  return OpenToolWindow(sendReport_, ToolWindowKind::kReplace, [this, format] {
    // The report windows are looked up at each use: a new report may have replaced them.
    const auto reportWindow = [this, format]() -> CReportTextDlg* {
      CReportTextDlg* w = format == ReportFormat::kAdes
                              ? static_cast<CReportTextDlg*>(reportAdes_.get())
                              : static_cast<CReportTextDlg*>(reportMpc1992_.get());
      return w && w->IsWindow() ? w : nullptr;
    };
    SendReportLinks links;
    links.reportText = [reportWindow] {
      CReportTextDlg* w = reportWindow();
      return w ? w->GetReportText() : std::string();
    };
    links.setHeaderLine = [this](std::string_view key, std::string_view value) {
      if (reportMpc1992_ && reportMpc1992_->IsWindow()) reportMpc1992_->SetHeaderLine(key, value);
    };
    links.accepted = [this] { ResetObsListAfterSubmission(); };
    auto send =
        std::make_unique<CSendReportDlg>(this, format, std::move(links), main_.reportPersons);
    send->SetOpener(reportWindow());
    return send;
  });
}

CReportsSubmittedDlg* CSkyloomWnd::OpenSubmittedReports() {
  return OpenToolWindow(submittedReports_, ToolWindowKind::kReplace,
                        [this] { return std::make_unique<CReportsSubmittedDlg>(this); });
}
