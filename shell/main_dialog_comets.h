#pragma once
// What the comet services reach of the main dialog: the SOHO search of command-line mode 13,
// and the end of a command-line run.

#include <string_view>

class CSkyloomDlg;
class SohoSearch;

namespace shell {
SohoSearch* CommandLineSohoSearch(CSkyloomDlg& main);
// The run is over and the program ends with code once the window sees it.
void EndCommandLineRun(CSkyloomDlg& main, int code);
// Ends it with code 1, the reason on standard error and in the automatic-run log.
void FailCommandLineRun(CSkyloomDlg& main, std::string_view reason);
}  // namespace shell
