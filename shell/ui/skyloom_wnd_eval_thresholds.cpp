// The threshold evaluation's windows: Evaluate Thresholds and Detection Results.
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
