/*
 * Reports the dialog's automatic-run and script-run flags as they stand at the call.
 */
#include "shell/main_dialog_run_state.h"

#include "shell/skyloom_dlg.h"

namespace shell {

bool IsAutoRunActive(const CSkyloomDlg& main) {
  return main.autoRunActive;
}

bool IsScriptRunActive(const CSkyloomDlg& main) {
  return main.scriptRunActive;
}

}  // namespace shell
