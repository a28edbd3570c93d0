// The main window's part of the threshold evaluation: its progress window.

#include "foundation/ui/progress_eval_thresholds_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"
#include "tracker/eval_thresholds_run.h"

void CSkyloomWnd::ShowEvalThresholdsStep(int done, int total) {
  OpenToolWindow(evalThresholdsProgress_, ToolWindowKind::kSingle, [this] {
    return std::make_unique<CProgressEvalThresholdsDlg>(
        this, [this] { main_.evalThresholds->RequestAbort(); });
  });
  evalThresholdsProgress_->ShowStep(done, total);
}

void CSkyloomWnd::CloseEvalThresholdsProgress() {
  evalThresholdsProgress_.reset();
}
