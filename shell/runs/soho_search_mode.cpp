/*
 * Passes the tracks found by the comet search straight to the step that appends them, and ends the
 * command-line run on every path, with code 0 even when there is no search to do.
 */
#include "shell/runs/soho_search_mode.h"

#include "comets/soho_search_run.h"
#include "shell/main_dialog_comets.h"
#include "shell/main_dialog_progress.h"
#include "shell/skyloom_dlg.h"

void RunSohoSearchMode(CSkyloomDlg& main) {
  shell::SetStatusText(main, "Performing comet search...");
  SohoSearch* search = shell::CommandLineSohoSearch(main);
  if (!search) return shell::EndCommandLineRun(main, 0);
  const std::vector<SohoTrack> tracks = RunSohoSearch(main, *search);
  if (const auto failure = AppendSohoResults(main, *search, tracks))
    return shell::FailCommandLineRun(main, *failure);
  shell::EndCommandLineRun(main, 0);
}
