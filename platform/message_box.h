#pragma once
// Message boxes with the documented flags and button ids. The window layer shows a real
// dialog; tests install a recorder; hidden mode installs one that logs and answers at once.

#include <functional>
#include <string>
#include <string_view>

#include "platform/messages.h"

namespace platform {

constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
constexpr unsigned MB_TYPEMASK = 0xF;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_ICONMASK = 0xF0;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_DEFBUTTON3 = 0x200;
constexpr unsigned MB_DEFMASK = 0xF00;

// The caption of a question that would otherwise read "Error".
constexpr std::string_view kProgramName = "Varnu";

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

struct MessageBoxRequest {
  WindowHandle owner;
  std::string text;
  std::string caption;
  unsigned flags = MB_OK;
};

using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

// Installs the handler that answers every box; returns the previous one.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// Shows the box on the main thread (a worker waits for the answer).
int MessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
               unsigned flags = MB_OK);

// The box as it is shown: a question (Yes/No) is never captioned "Error", and a box without an
// icon gets the one of its kind (question, or error, warning or information by its caption).
MessageBoxRequest ShownRequest(MessageBoxRequest request);

// The button a box returns when nobody clicks: its default button.
int DefaultButton(unsigned flags);

}  // namespace platform
