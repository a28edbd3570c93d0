// The threshold evaluation's windows: Evaluate Thresholds, its progress and Detection Results.
#include "foundation/ui/progress_eval_thresholds_dlg.h"
#include "shell/runs/eval_thresholds_run.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"
#include "tracker/ui/eval_results_dlg.h"
#include "tracker/ui/eval_thresholds_dlg.h"

CEvalThresholdsDlg* CSkyloomWnd::OpenEvalThresholds() {
  return OpenToolWindow(evalThresholds_, ToolWindowKind::kReplace, [this] {
    return std::make_unique<CEvalThresholdsDlg>(&main_, defaultInjectedSpeed_);
  });
}

void CSkyloomWnd::OpenEvalResults(std::span<const ThresholdStepResult> steps,
                                  const EvalThresholdsSummary& summary) {
  OpenToolWindow(evalResults_, ToolWindowKind::kReplace, [this, steps, &summary] {
    return std::make_unique<CEvalResultsDlg>(&main_, steps, summary);
  });
}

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
