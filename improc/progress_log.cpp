/*
 * Wraps a line of text in a message for the window behind the status port. The functions differ in
 * message id and in whether they send or post.
 */
#include "improc/progress_log.h"

#include "foundation/run_messages.h"
#include "foundation/run_status_port.h"
#include "platform/messages.h"

void SendProgressLog(const RunStatusPort& status, std::string text, int kind) {
  platform::SendMessage(status.GetSafeHwnd(),
                        platform::MakeTextMessage(MSG_PROGRESS_LOG, std::move(text), 0, kind));
}

void PostProgressLog(const RunStatusPort& status, std::string text, int kind) {
  platform::PostMessage(status.GetSafeHwnd(),
                        platform::MakeTextMessage(MSG_PROGRESS_LOG, std::move(text), 0, kind));
}

// Has no kind to choose; the message carries 0 there.
void SendPlateSolveLog(const RunStatusPort& status, std::string text) {
  platform::SendMessage(status.GetSafeHwnd(),
                        platform::MakeTextMessage(MSG_PLATE_SOLVE_LOG, std::move(text), 0, 0));
}
