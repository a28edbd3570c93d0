// Message 32776: the catalog thread has ended.

#include "shell/runs/eval_images_run.h"
#include "shell/runs/eval_thresholds_run.h"
#include "shell/skyloom_dlg.h"

void CSkyloomDlg::StartEvalImages(bool loaded) {
  if (runFrames.empty()) return;
  if (evalThresholds->Active()) evalThresholds->BeginThresholdGrid(loaded);
  if (!loaded) {
    if (evalImages->StartPending()) evalImages->AbandonRun();
    return;  // the other steps join here, whatever the result
  }
  if (autoRunActive)
    WriteAutoRunLog("Catalog loaded OK");
  else
    SetStatusText("Catalog loaded OK");
  if (evalImages->StartPending()) evalImages->StartThread();
}
