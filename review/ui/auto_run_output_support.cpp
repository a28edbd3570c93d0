#include "review/ui/auto_run_output_support.h"

#include "review/ui/auto_run_dlg.h"
#include "review/ui/auto_run_outputs.h"
#include "shell/skyloom_dlg.h"

namespace review {

void AutoRunLog(CAutoRunDlg& dlg, std::string_view text) {
  dlg.Main().WriteAutoRunLog(text);
}

int TracksToVerify(CAutoRunDlg& dlg) {
  const ScriptRunParams& script = dlg.Main().scriptRunParams;
  return script.ScriptRunActive ? script.NumTracksToVerify : dlg.Settings().tracksToVerify;
}

bool SnapshotsWanted(CAutoRunDlg& dlg) {
  const ScriptRunParams& script = dlg.Main().scriptRunParams;
  return script.ScriptRunActive ? script.CreateSnapshots : !dlg.Settings().skipSnapshots;
}

const std::string& EnsureOutputFolder(CAutoRunDlg& dlg, std::string_view creatingLine) {
  if (dlg.OutputFolder().empty()) {
    if (!creatingLine.empty()) AutoRunLog(dlg, creatingLine);
    CreateOutputDirectory(dlg);
  }
  return dlg.OutputFolder();
}

}  // namespace review
