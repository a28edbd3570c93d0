#pragma once
// For the run tests: the express-mode window as a run sees it. What it is told with message
// 32812 is kept as "<wParam> <text>".

#include <functional>
#include <string>
#include <vector>

#include "improc/express_mode_port.h"
#include "platform/messages.h"

class RecordingExpressWindow : public ExpressModePort, public platform::MessageTarget {
 public:
  RecordingExpressWindow() : handle_(platform::RegisterTarget(this)) {}
  ~RecordingExpressWindow() override { platform::UnregisterTarget(handle_); }
  RecordingExpressWindow(const RecordingExpressWindow&) = delete;
  RecordingExpressWindow& operator=(const RecordingExpressWindow&) = delete;

  platform::WindowHandle Handle() const override { return handle_; }
  bool ChainInStep() const override { return inStep; }
  bool AbortRequested() const override { return aborting || (stopWhen && stopWhen()); }
  platform::LRESULT HandleMessage(platform::Message& m) override {
    if (m.id == MSG_EXPRESS_STEP)
      told.push_back(std::to_string(m.wParam) + " " + m.text.value_or(""));
    return 0;
  }

  bool inStep = true, aborting = false;
  // The user cancels once this holds.
  std::function<bool()> stopWhen;
  std::vector<std::string> told;

 private:
  platform::WindowHandle handle_;
};
