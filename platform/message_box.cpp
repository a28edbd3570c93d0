#include "platform/message_box.h"

#include <cstdio>
#include <mutex>

namespace platform {
namespace {

std::mutex& HandlerMutex() {
  static std::mutex m;
  return m;
}
MessageBoxHandler& Handler() {
  static MessageBoxHandler h;
  return h;
}

int LogAndAnswer(const MessageBoxRequest& r) {
  std::fprintf(stderr, "%s: %s\n", r.caption.c_str(), r.text.c_str());
  return DefaultButton(r.flags);
}

}  // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  std::lock_guard lock(HandlerMutex());
  MessageBoxHandler old = std::move(Handler());
  Handler() = std::move(handler);
  return old;
}

int DefaultButton(unsigned flags) {
  static const int kButtons[][3] = {
      {IDOK, IDOK, IDOK},      {IDOK, IDCANCEL, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE},
      {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO, IDNO},        {IDRETRY, IDCANCEL, IDCANCEL},
  };
  unsigned type = flags & MB_TYPEMASK;
  if (type > 5) type = 0;
  unsigned def = (flags & MB_DEFMASK) >> 8;
  if (def > 2) def = 0;
  return kButtons[type][def];
}

int MessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
               unsigned flags) {
  MessageBoxRequest request{owner, std::string(text), std::string(caption), flags};
  MessageBoxHandler handler;
  {
    std::lock_guard lock(HandlerMutex());
    handler = Handler();
  }
  if (!handler) return LogAndAnswer(request);
  int answer = 0;
  RunOnMainThread([&] { answer = handler(request); });
  return answer;
}

}  // namespace platform
