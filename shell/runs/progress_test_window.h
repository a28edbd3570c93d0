#pragma once
// For tests of workers that drive the generic progress window: the main window as far as they
// reach it, recording the window's messages, with Cancel clicked once the position was set
// cancelAfter times.

#include <string>
#include <vector>

#include "platform/messages.h"
#include "shell/main_window_port.h"
#include "shell/skyloom_dlg.h"

namespace varnu::test {

class ProgressTestWindow : public MainWindowPort, public platform::MessageTarget {
 public:
  static constexpr unsigned kProgressMessage = 32802;
  static constexpr int kPositionCommand = 4;
  struct Step {
    int command;
    platform::LPARAM value;
    std::string text;
  };

  explicit ProgressTestWindow(CSkyloomDlg& main)
      : main_(main), handle_(platform::RegisterTarget(this)) {
    main_.SetWindow(this);
  }
  ~ProgressTestWindow() override {
    main_.SetWindow(nullptr);
    platform::UnregisterTarget(handle_);
  }
  ProgressTestWindow(const ProgressTestWindow&) = delete;
  ProgressTestWindow& operator=(const ProgressTestWindow&) = delete;

  platform::WindowHandle Handle() const override { return handle_; }
  bool HasProgressLog() const override { return false; }
  void CloseProgressLog() override {}
  void ShowProgressLogLine(std::string_view, bool, bool) override {}
  void BringProgressLogToFront() override {}
  void RelayoutNavigationBar() override {}
  void ShowActiveObservatory() override {}
  bool IsProgressCancelled() const override { return cancelAfter >= 0 && positions >= cancelAfter; }

  platform::LRESULT HandleMessage(platform::Message& m) override {
    messageIds.push_back(m.id);
    if (m.id != kProgressMessage) return 0;
    steps.push_back({static_cast<int>(m.wParam), m.lParam, m.text.value_or("")});
    if (m.wParam == kPositionCommand) ++positions;
    return 0;
  }

  std::vector<Step> steps;
  std::vector<unsigned> messageIds;  // of every message delivered
  int positions = 0;
  int cancelAfter = -1;

 private:
  CSkyloomDlg& main_;
  platform::WindowHandle handle_;
};

}  // namespace varnu::test
