#pragma once
// What a run reports to the program that started it: the status window's text and bar, the
// progress log, boxes and posted messages, and whether the user stopped it. Any thread unless
// a member says otherwise.

#include <string_view>

#include "platform/messages.h"

class RunStatusPort {
 public:
  RunStatusPort() = default;
  RunStatusPort(const RunStatusPort&) = delete;
  RunStatusPort& operator=(const RunStatusPort&) = delete;

  virtual void SetStatusText(std::string_view text) const = 0;
  virtual void SetProgressStatus(std::string_view text, int index, int total) const = 0;
  virtual void SetProgressRange(int low, int high) const = 0;
  virtual void SetProgressPos(int position) const = 0;
  // Abort of the status window or of a progress window.
  virtual bool IsAbortRequested() const = 0;
  // Cancel of the generic progress window.
  virtual bool IsProgressCancelled() const = 0;
  // A box for the user (or the log of an unattended run).
  virtual void ShowInfo(std::string_view text) = 0;
  // A line of the progress log; kind as in foundation/run_messages.h.
  virtual int OnProgressLogLine(std::string_view text, int kind) = 0;
  // The owner of boxes and the target of posted messages.
  virtual platform::WindowHandle GetSafeHwnd() const = 0;
  virtual void PostToWindow(unsigned id, platform::WPARAM wParam,
                            platform::LPARAM lParam) const = 0;
  // The run serves an automatic run or a script, whose boxes nobody answers.
  virtual bool IsAutoRunActive() const = 0;
  virtual bool IsScriptRunActive() const = 0;

 protected:
  ~RunStatusPort() = default;
};
