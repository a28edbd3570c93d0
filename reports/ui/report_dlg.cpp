#include "reports/ui/report_dlg.h"

#include "reports/report_header_line.h"

namespace {

constexpr ReportWindowIds kIds{
    .templateId = 182, .text = 1289, .send = 1789, .format = ReportFormat::kMpc1992};

}  // namespace

CReportDlg::CReportDlg(platform::ui::CWnd* parent, OpenSendReportFn openSendReport)
    : CReportTextDlg(parent, kIds, std::move(openSendReport)) {}

void CReportDlg::SetHeaderLine(std::string_view key, std::string_view value) {
  SetReportText(::SetHeaderLine(GetReportText(), key, value));
}
