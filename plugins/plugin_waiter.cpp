#include "plugins/plugin_waiter.h"

#include <algorithm>

void PluginWaiter::Wait() {
  std::unique_lock lock(mutex_);
  waiting_ = true;
  woken_ = false;
  wake_.wait(lock, [this] { return woken_; });
  waiting_ = false;
}

void PluginWaiter::Wake() {
  std::lock_guard lock(mutex_);
  if (!waiting_) return;
  woken_ = true;
  wake_.notify_all();
}

bool PluginWaiter::Waiting() const {
  std::lock_guard lock(mutex_);
  return waiting_;
}

std::uint64_t PluginWaiter::Begin() {
  std::lock_guard lock(mutex_);
  ticket_ = nextTicket_++;
  waiting_ = true;
  woken_ = false;
  return ticket_;
}

bool PluginWaiter::WaitFor(std::uint64_t ticket, const std::function<bool()>& finished,
                           std::chrono::milliseconds limit) {
  // A wake may come a moment before the state it announces is whole (a thread still ending):
  // after the first wake the condition is checked again every little while until it holds.
  constexpr std::chrono::milliseconds kRecheck{50};
  std::unique_lock lock(mutex_);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool done = false, woken = false;
  while (ticket_ == ticket && !done) {
    if (woken_) {
      woken_ = false;
      woken = true;
      done = finished();
      continue;
    }
    const auto until =
        woken ? std::min(deadline, std::chrono::steady_clock::now() + kRecheck) : deadline;
    if (wake_.wait_until(lock, until) == std::cv_status::timeout) {
      done = finished();
      if (std::chrono::steady_clock::now() >= deadline) break;
    }
  }
  if (ticket_ == ticket) waiting_ = false;
  return done && ticket_ == ticket;
}
