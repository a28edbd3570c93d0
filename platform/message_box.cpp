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

bool IsQuestion(unsigned flags) {
  const unsigned type = flags & MB_TYPEMASK;
  return type == MB_YESNO || type == MB_YESNOCANCEL;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

unsigned IconOfCaption(std::string_view caption, std::string_view text) {
  if (EndsWith(caption, "Error") || text.starts_with("Error")) return MB_ICONERROR;
  if (EndsWith(caption, "Warning")) return MB_ICONWARNING;
  if (caption == "Info") return MB_ICONINFORMATION;
  return 0;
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

MessageBoxRequest ShownRequest(MessageBoxRequest request) {
  const bool question = IsQuestion(request.flags);
  if (question && request.caption == "Error") request.caption = kProgramName;
  if ((request.flags & MB_ICONMASK) == 0)
    request.flags |= question ? MB_ICONQUESTION : IconOfCaption(request.caption, request.text);
  return request;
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
  const MessageBoxRequest request =
      ShownRequest({owner, std::string(text), std::string(caption), flags});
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
