#include "foundation/ui/progress_dlg.h"

namespace {

constexpr int kTemplate = 236;
constexpr int kLog = 1173;
constexpr int kLogFontTwips = 200;

}  // namespace

CProgressDlg::CProgressDlg(platform::ui::CWnd* parent)
    : CBaseDialog(kPlacementVersion, kTemplate, parent) {
  Create();
}

CProgressDlg::CProgressDlg(platform::ui::CWnd* parent, int placementVersion, int templateId)
    : CBaseDialog(placementVersion, templateId, parent) {}

void CProgressDlg::DoDataExchange() {
  BindControl(kLog, log_);
}

bool CProgressDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  log_.LimitText(-1);
  AddAnchor(kLog, 0, 0, 100, 100);
  SetRichEditFontConsolas(&log_);
  SetRichEditFontSize(&log_, kLogFontTwips);
  return true;
}

void CProgressDlg::AppendLogLine(std::string_view text, bool withTimestamp) {
  log_.AppendLogLine(text, withTimestamp);
}
