/*
 * Ends a command-line run by recording its exit code and then marking it over; a failure first
 * reports its reason and then ends the same way.
 */
#include "shell/main_dialog_comets.h"

#include <cstdio>

#include "comets/soho_search.h"
#include "shell/skyloom_dlg.h"

namespace shell {

// The dialog keeps ownership; null while it holds no search.
SohoSearch* CommandLineSohoSearch(CSkyloomDlg& main) {
  return main.sohoSearch.get();
}

void EndCommandLineRun(CSkyloomDlg& main, int code) {
  main.exitCode = code;
  main.runActive = false;
  main.FinishRun();
}

void FailCommandLineRun(CSkyloomDlg& main, std::string_view reason) {
  // A string_view need not end in a null, so its length is passed as the precision.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(reason.size()), reason.data());
  std::fflush(stderr);
  main.WriteAutoRunLog(reason);
  EndCommandLineRun(main, 1);
}

}  // namespace shell
