/*
 * Shows the threshold run's current results and summary if a main window exists.
 */
#include "shell/main_window_port.h"
#include "shell/runs/eval_thresholds_run.h"
#include "shell/skyloom_dlg.h"

void CSkyloomDlg::OpenEvalResults() {
  if (window_) window_->OpenEvalResults(evalThresholds->results(), evalThresholds->summary());
}
