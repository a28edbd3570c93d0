#pragma once
// The main window's element progress window as the database load and the position computation
// reach it from their threads: the window attaches itself while it exists, its Cancel sets a
// flag the threads poll, and what they show travels to it as posted messages.

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>

#include "orbits/mpcorb.h"
#include "platform/messages.h"

// To the attached window: lParam = bar position; text = the status line (none: the load's
// percentage text) or, with wParam kProgressCaption, the caption.
inline constexpr unsigned kMsgElementProgressUpdate = platform::WM_APP + 163;
inline constexpr platform::WPARAM kProgressStatus = 0;
inline constexpr platform::WPARAM kProgressCaption = 1;

class ElementProgressRelay final : public ElementLoadProgress {
 public:
  // Main thread, from the window's creation to its destruction; attaching clears the cancel.
  void Attach(platform::WindowHandle window);
  void Detach(platform::WindowHandle window);
  void RequestCancel() { cancel_ = true; }

  bool Exists() const override;
  void ShowPercent(int percent) override;
  bool CancelRequested() const override { return cancel_; }
  void SetCaption(std::string_view caption) override;
  void ShowStatus(std::string_view text, int percent) override;

 private:
  void Post(platform::Message message) const;

  mutable std::mutex mutex_;
  platform::WindowHandle window_;
  std::atomic<bool> cancel_ = false;
};

// "Loading MPCORB database...%i%%", the load's status line.
std::string LoadPercentText(int percent);
