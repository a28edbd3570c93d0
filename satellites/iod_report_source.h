#pragma once
// What the satellite tools read of the IOD report window: its current text and the window that
// owns their message boxes.

#include <string>

#include "platform/messages.h"

class IodReportSource {
 public:
  virtual ~IodReportSource() = default;
  // The text control's whole text, UTF-8; callable from any thread.
  virtual std::string ReportText() = 0;
  virtual platform::WindowHandle BoxOwner() const = 0;
};
