#include "shell/runs/eval_thresholds_run.h"
#include "shell/skyloom_dlg.h"

ShownProgressBar CSkyloomDlg::ShownBar() const {
  const RunProgress shown = GetRunProgress();
  return {shown.high, shown.position};
}

void CSkyloomDlg::StartSliceTiming(std::int32_t slice) const {
  if (evalThresholds && evalThresholds->Active()) evalThresholds->StartSliceTiming(slice);
}

void CSkyloomDlg::StopSliceTiming(std::int32_t slice) const {
  if (evalThresholds && evalThresholds->Active()) evalThresholds->StopSliceTiming(slice);
}
