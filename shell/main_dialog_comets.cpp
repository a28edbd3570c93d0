#include "shell/main_dialog_comets.h"

#include "comets/soho_search.h"
#include "shell/skyloom_dlg.h"

namespace shell {

SohoSearch* CommandLineSohoSearch(CSkyloomDlg& main) {
  return main.sohoSearch.get();
}

void EndCommandLineRun(CSkyloomDlg& main, int code) {
  main.exitCode = code;
  main.runActive = false;
  main.FinishRun();
}

}  // namespace shell
