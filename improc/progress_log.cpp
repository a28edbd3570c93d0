#include "improc/progress_log.h"

#include "platform/messages.h"
#include "shell/skyloom_dlg.h"

void SendProgressLog(const CSkyloomDlg& main, std::string text, int kind) {
  platform::SendMessage(main.GetSafeHwnd(),
                        platform::MakeTextMessage(MSG_PROGRESS_LOG, std::move(text), 0, kind));
}
