#pragma once
// What a plug-in script's component waits on while the main window finishes a step it asked
// for (a run, the result windows, an automatic-run stage); the main dialog wakes it.

#include <condition_variable>
#include <mutex>

class PluginWaiter {
 public:
  // The script's thread: blocks until the next Wake.
  void Wait();
  // Wakes a waiting script; nothing when none waits.
  void Wake();
  bool Waiting() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool waiting_ = false;
  bool woken_ = false;
};
