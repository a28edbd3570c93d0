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

void CSkyloomDlg::WakePluginWaiters() const {
  for (const std::shared_ptr<PluginWaiter>& waiter : pluginWaiters) waiter->Wake();
}
