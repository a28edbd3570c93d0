#include "reports/ui/report_ades_dlg.h"

namespace {

constexpr ReportWindowIds kIds{
    .templateId = 252, .text = 1285, .send = 1785, .format = ReportFormat::kAdes};

}  // namespace

CReportADESDlg::CReportADESDlg(platform::ui::CWnd* parent, OpenSendReportFn openSendReport)
    : CReportTextDlg(parent, kIds, std::move(openSendReport)) {}
