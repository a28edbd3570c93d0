#include "shell/main_window_port.h"
#include "shell/skyloom_dlg.h"
#include "tracker/eval_thresholds_run.h"

void CSkyloomDlg::OpenEvalResults() {
  if (window_) window_->OpenEvalResults(evalThresholds->results(), evalThresholds->summary());
}
