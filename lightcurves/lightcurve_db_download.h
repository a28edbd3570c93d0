#pragma once
// One download of the lightcurve database browser on a thread of its own: the object list or
// one object's ALCDEF file. It reports to its window by message only: each step's line (32793,
// lParam 0, the text travels with the message), then 32771 with wParam 0 (list ready), 1 (object
// file ready) or 2 (the list download failed). The busy flag is cleared before that message.

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/messages.h"

class LightcurveDbDownload {
 public:
  static constexpr unsigned kLogMessage = 32793;
  static constexpr unsigned kDoneMessage = 32771;
  enum class Kind { kList, kObject };
  static constexpr platform::WPARAM kListReady = 0, kObjectReady = 1, kListFailed = 2;

  LightcurveDbDownload() = default;
  // Stops a running transfer and waits for its thread.
  ~LightcurveDbDownload();
  LightcurveDbDownload(const LightcurveDbDownload&) = delete;
  LightcurveDbDownload& operator=(const LightcurveDbDownload&) = delete;

  // host: scheme, host and port; path begins with '/'. False while one runs.
  bool Start(platform::WindowHandle owner, const std::string& host, const std::string& path,
             const std::string& target, Kind kind);
  bool IsBusy() const { return busy_; }

 private:
  void Join();
  std::atomic<bool> busy_{false};
  std::atomic<bool> cancel_{false};
  std::thread thread_;
};
