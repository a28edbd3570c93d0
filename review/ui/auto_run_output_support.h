#pragma once
// What the output operations of an automatic run share: the run's log and the limits that the
// settings or a driving script give.

#include <string>
#include <string_view>

class CAutoRunDlg;

namespace review {

void AutoRunLog(CAutoRunDlg& dlg, std::string_view text);
// The number of tracks to verify, or the script's maximum while a script drives.
int TracksToVerify(CAutoRunDlg& dlg);
// Stamp images of each verified track, unless skipped (or, for a script, unless it says so).
bool SnapshotsWanted(CAutoRunDlg& dlg);
// The output folder, created first when it is not set yet (after the logged line, when given).
const std::string& EnsureOutputFolder(CAutoRunDlg& dlg, std::string_view creatingLine = {});

}  // namespace review
