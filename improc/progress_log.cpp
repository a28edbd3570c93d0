#include "improc/progress_log.h"

#include "platform/messages.h"
#include "shell/skyloom_dlg.h"

void SendProgressLog(const CSkyloomDlg& main, std::string text, int kind) {
  platform::SendMessage(main.GetSafeHwnd(),
                        platform::MakeTextMessage(MSG_PROGRESS_LOG, std::move(text), 0, kind));
}

void PostProgressLog(const CSkyloomDlg& main, std::string text, int kind) {
  platform::PostMessage(main.GetSafeHwnd(),
                        platform::MakeTextMessage(MSG_PROGRESS_LOG, std::move(text), 0, kind));
}

void SendPlateSolveLog(const CSkyloomDlg& main, std::string text) {
  platform::SendMessage(main.GetSafeHwnd(),
                        platform::MakeTextMessage(MSG_PLATE_SOLVE_LOG, std::move(text), 0, 0));
}
