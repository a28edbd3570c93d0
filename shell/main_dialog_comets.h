#pragma once
// What the comet services reach of the main dialog: the SOHO search of command-line mode 13,
// and the end of a command-line run.

class CSkyloomDlg;
class SohoSearch;

namespace shell {
SohoSearch* CommandLineSohoSearch(CSkyloomDlg& main);
// The run is over and the program ends with code once the window sees it.
void EndCommandLineRun(CSkyloomDlg& main, int code);
}  // namespace shell
