#include "astrometry/ui/plate_solve_progress_dlg.h"

#include "shell/skyloom_dlg.h"

namespace {

constexpr int kTemplate = 191;
constexpr int kLog = 1173;
constexpr int kLogFontTwips = 200;

}  // namespace

CPlateSolveProgressDlg::CPlateSolveProgressDlg(platform::ui::CWnd* parent)
    : CBaseDialog(kPlacementVersionPlateSolveProgress, kTemplate, parent) {}

void CPlateSolveProgressDlg::DoDataExchange() {
  BindControl(kLog, log_);
}

bool CPlateSolveProgressDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  log_.LimitText(-1);
  AddAnchor(kLog, 0, 0, 100, 100);
  SetRichEditFontConsolas(&log_);
  SetRichEditFontSize(&log_, kLogFontTwips);
  return true;
}

platform::LRESULT CPlateSolveProgressDlg::WindowProc(platform::Message& message) {
  if (message.id == MSG_PLATE_SOLVE_LOG)
    log_.AppendLogLine(message.text ? *message.text : std::string(), message.wParam == 0);
  return CBaseDialog::WindowProc(message);
}

void CPlateSolveProgressDlg::ClearLog() {
  log_.SetWindowText("");
}
