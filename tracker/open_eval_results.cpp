#include "shell/main_window_port.h"
#include "shell/skyloom_dlg.h"
#include "tracker/eval_thresholds_records.h"

void CSkyloomDlg::OpenEvalResults() {
  if (window_) window_->OpenEvalResults({}, EvalThresholdsSummary{});
}
