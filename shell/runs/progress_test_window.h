#pragma once
// For tests of workers that drive the generic progress window: the main window as far as they
// reach it, recording the window's messages, with Cancel clicked once the position was set
// cancelAfter times.

#include <string>
#include <vector>

#include "platform/messages.h"
#include "shell/main_window_port.h"
#include "shell/skyloom_dlg.h"
#include "tests/progress_window_record.h"

namespace varnu::test {

class ProgressTestWindow : public MainWindowPort,
                           public platform::MessageTarget,
                           public ProgressWindowRecord {
 public:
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
  bool IsProgressCancelled() const override { return CancelClicked(); }

  platform::LRESULT HandleMessage(platform::Message& m) override {
    messageIds.push_back(m.id);
    Take(m);
    return 0;
  }

  std::vector<unsigned> messageIds;  // of every message delivered

 private:
  CSkyloomDlg& main_;
  platform::WindowHandle handle_;
};

}  // namespace varnu::test
