#include "shell/plugin_waiter.h"

#include "shell/skyloom_dlg.h"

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
  std::unique_lock lock(mutex_);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool done = false;
  while (ticket_ == ticket && !done) {
    if (woken_) {
      woken_ = false;
      done = finished();
      continue;
    }
    if (wake_.wait_until(lock, deadline) == std::cv_status::timeout) {
      done = finished();
      break;
    }
  }
  if (ticket_ == ticket) waiting_ = false;
  return done && ticket_ == ticket;
}

void CSkyloomDlg::WakePluginWaiters() const {
  for (const std::shared_ptr<PluginWaiter>& waiter : pluginWaiters) waiter->Wake();
}

void CSkyloomDlg::EndScriptStage(bool ok) {
  scriptStageOutcome = ok ? 1 : 2;
  WakePluginWaiters();
}
