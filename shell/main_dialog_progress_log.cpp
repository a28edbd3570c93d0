/*
 * Lets callers that hold the dialog log without converting it: each overload passes it on as a
 * RunStatusPort.
 */
#include "improc/progress_log.h"
#include "shell/skyloom_dlg.h"

void SendProgressLog(const CSkyloomDlg& main, std::string text, int kind) {
  // The cast selects the port's overload; passing main itself would choose this function again and
  // recurse without end.
  SendProgressLog(static_cast<const RunStatusPort&>(main), std::move(text), kind);
}

void PostProgressLog(const CSkyloomDlg& main, std::string text, int kind) {
  PostProgressLog(static_cast<const RunStatusPort&>(main), std::move(text), kind);
}

void SendPlateSolveLog(const CSkyloomDlg& main, std::string text) {
  SendPlateSolveLog(static_cast<const RunStatusPort&>(main), std::move(text));
}
