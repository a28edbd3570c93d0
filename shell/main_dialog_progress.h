#pragma once
// The main dialog's status window model and abort flag, for engines that need nothing else of it.

#include <string_view>

class CSkyloomDlg;

namespace shell {

void SetStatusText(const CSkyloomDlg& main, std::string_view text);
void SetProgressStatus(const CSkyloomDlg& main, std::string_view text, int index, int total);
void SetProgressRange(const CSkyloomDlg& main, int low, int high);
void SetProgressPos(const CSkyloomDlg& main, int position);
bool IsAbortRequested(const CSkyloomDlg& main);
void ShowInfo(CSkyloomDlg& main, std::string_view text);
// A line of the progress log of kind (kLogKind..., with the kLogBit... flags).
int ProgressLogLine(CSkyloomDlg& main, std::string_view text, int kind);

}  // namespace shell
