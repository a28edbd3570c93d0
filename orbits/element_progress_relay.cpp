/*
 * Carries progress from worker threads to a window as posted messages. The mutex guards the
 * handle, so posting and detaching cannot overlap; the cancel flag is atomic and needs no lock.
 */
#include "orbits/element_progress_relay.h"

#include <cstdio>

void ElementProgressRelay::Attach(platform::WindowHandle window) {
  std::lock_guard lock(mutex_);
  window_ = window;
  cancel_ = false;
}

void ElementProgressRelay::Detach(platform::WindowHandle window) {
  std::lock_guard lock(mutex_);
  // A late detach by an earlier window must not cut off the one attached since.
  if (window_ == window) window_ = {};
}

bool ElementProgressRelay::Exists() const {
  std::lock_guard lock(mutex_);
  return static_cast<bool>(window_);
}

void ElementProgressRelay::Post(platform::Message message) const {
  std::lock_guard lock(mutex_);
  // Without a window the message is dropped.
  if (window_) platform::PostMessage(window_, std::move(message));
}

void ElementProgressRelay::ShowPercent(int percent) {
  Post(platform::MakeTextMessage(kMsgElementProgressUpdate, LoadPercentText(percent),
                                 kProgressStatus, percent));
}

void ElementProgressRelay::SetCaption(std::string_view caption) {
  Post(platform::MakeTextMessage(kMsgElementProgressUpdate, std::string(caption), kProgressCaption,
                                 0));
}

void ElementProgressRelay::ShowStatus(std::string_view text, int percent) {
  Post(platform::MakeTextMessage(kMsgElementProgressUpdate, std::string(text), kProgressStatus,
                                 percent));
}

std::string LoadPercentText(int percent) {
  // The longest result is 38 characters (26 of text, 11 for the number, one percent sign), so it
  // fits.
  char text[64];
  std::snprintf(text, sizeof text, "Loading MPCORB database...%i%%", percent);
  return text;
}
