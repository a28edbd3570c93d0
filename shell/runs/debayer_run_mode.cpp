/*
 * Runs the debayer on the dialog's frames, marks a failure as aborted and finishes the run either
 * way.
 */
#include "shell/runs/debayer_run_mode.h"

#include "improc/debayer_run.h"
#include "shell/skyloom_dlg.h"

void RunDebayerMode(CSkyloomDlg& main) {
  main.SetStatusText("Debayering images...");
  if (!Debayer(main, main, main.debayerRequest)) main.runAborted = true;
  main.runActive = false;
  main.FinishRun();
}
