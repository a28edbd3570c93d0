#pragma once
// For the run tests: the main dialog's window as far as a run needs it. Stage messages go back
// to the main dialog as the real window would send them, progress-log texts are kept, and the
// end of the finish thread and the state of the run buttons are noted.

#include <string>
#include <utility>
#include <vector>

#include "platform/messages.h"
#include "shell/main_window_port.h"
#include "shell/skyloom_dlg.h"

class RecordingMainWindow : public MainWindowPort, public platform::MessageTarget {
 public:
  explicit RecordingMainWindow(CSkyloomDlg& main)
      : main_(main), handle_(platform::RegisterTarget(this)) {
    main_.SetWindow(this);
  }
  ~RecordingMainWindow() override {
    main_.SetWindow(nullptr);
    platform::UnregisterTarget(handle_);
  }
  RecordingMainWindow(const RecordingMainWindow&) = delete;
  RecordingMainWindow& operator=(const RecordingMainWindow&) = delete;

  platform::WindowHandle Handle() const override { return handle_; }
  bool HasProgressLog() const override { return true; }
  void CloseProgressLog() override {}
  void ShowProgressLogLine(std::string_view, bool, bool) override {}
  void BringProgressLogToFront() override {}
  void RelayoutNavigationBar() override {}
  void ShowActiveObservatory() override {}
  void EnableRunButtons(bool abort, bool pause) override {
    cancelEnabled = abort;
    pauseEnabled = pause;
  }
  void PostToAutoRun(platform::WPARAM stage, platform::LPARAM result) override {
    autoRunStages.emplace_back(static_cast<int>(stage), static_cast<int>(result));
  }

  platform::LRESULT HandleMessage(platform::Message& m) override {
    if (m.id == MSG_STACKING_COMPLETE) main_.OnStackingComplete(m.wParam != 0, int(m.lParam));
    if (m.id == MSG_PROGRESS_LOG && m.text) logLines.push_back(*m.text);
    if (m.id == MSG_PLATE_SOLVE_LOG && m.text) plateSolveLines.push_back(*m.text);
    if (m.id == MSG_PLATE_SOLVE_LOG) plateSolveKinds.push_back(static_cast<int>(m.wParam));
    if (m.id == MSG_RUN_FINISHED) runFinished = true;
    if (m.id == kFlush) flushed = true;
    return 0;
  }
  // Every message posted so far from this thread has been handled.
  void Flush() {
    flushed = false;
    platform::PostMessage(handle_, platform::MakeMessage(kFlush));
    platform::WaitUntil([this] { return flushed; });
  }
  // Until the finish thread posted its end, or nothing of the run is left to do.
  void WaitForRunEnd() {
    int quiet = 0;
    platform::WaitUntil([&] {
      quiet = Idle() ? quiet + 1 : 0;
      return runFinished || quiet > 2;
    });
    main_.finishThread.Join();
  }

  std::vector<std::string> logLines;
  std::vector<std::string> plateSolveLines;
  std::vector<int> plateSolveKinds;  // wParam of every plate-solve message
  bool runFinished = false;
  bool cancelEnabled = false, pauseEnabled = false;
  std::vector<std::pair<int, int>> autoRunStages;  // stage and result of every 32801

 private:
  bool Idle() const {
    return !main_.runActive && main_.slices.AllDone() && !main_.mergeStage.Busy() &&
           !main_.trackStage.Busy() && !main_.finishThread.Busy();
  }

  static constexpr unsigned kFlush = platform::WM_APP + 0x7000;
  CSkyloomDlg& main_;
  platform::WindowHandle handle_;
  bool flushed = false;
};
