#include "astrometry/ui/plate_solve_progress_dlg.h"

#include "shell/skyloom_dlg.h"

CPlateSolveProgressDlg::CPlateSolveProgressDlg(platform::ui::CWnd* parent)
    : CProgressDlg(parent, kPlacementVersionPlateSolveProgress, 191) {}

platform::LRESULT CPlateSolveProgressDlg::WindowProc(platform::Message& message) {
  if (message.id == MSG_PLATE_SOLVE_LOG)
    AppendLogLine(message.text ? *message.text : std::string(), message.wParam == 0);
  return CProgressDlg::WindowProc(message);
}

void CPlateSolveProgressDlg::ClearLog() {
  Log().SetWindowText("");
}
