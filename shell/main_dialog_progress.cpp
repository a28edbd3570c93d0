/*
 * Relays status, progress, abort and log calls to the dialog's methods. The status and progress
 * setters take a const dialog, so an engine holding only a const reference can still report.
 */
#include "shell/main_dialog_progress.h"

#include "shell/skyloom_dlg.h"

namespace shell {

void SetStatusText(const CSkyloomDlg& main, std::string_view text) {
  main.SetStatusText(text);
}

// index counts from zero and is shown from one: index 2 with total 5 adds "(3/5)" to the text.
void SetProgressStatus(const CSkyloomDlg& main, std::string_view text, int index, int total) {
  main.SetProgressStatus(text, index, total);
}

void SetProgressRange(const CSkyloomDlg& main, int low, int high) {
  main.SetProgressRange(low, high);
}

void SetProgressPos(const CSkyloomDlg& main, int position) {
  main.SetProgressPos(position);
}

bool IsAbortRequested(const CSkyloomDlg& main) {
  return main.IsAbortRequested();
}

void ShowInfo(CSkyloomDlg& main, std::string_view text) {
  main.ShowInfo(text);
}

int ProgressLogLine(CSkyloomDlg& main, std::string_view text, int kind) {
  return main.OnProgressLogLine(text, kind);
}

}  // namespace shell
