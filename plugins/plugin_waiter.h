#pragma once
// What a plug-in script's component waits on while the main window finishes a step it asked
// for (a run, the result windows, an automatic-run stage); the main dialog wakes it.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

class PluginWaiter {
 public:
  // The script's thread: blocks until the next Wake.
  void Wait();
  // Wakes a waiting script; nothing when none waits.
  void Wake();
  bool Waiting() const;

  // A step's wait: Begin before the step is started, then WaitFor with the ticket. WaitFor
  // returns true once a wake finds finished() true; false when limit passes first or a later
  // Begin took the waiter over. Once woken, finished() is also checked again every little while:
  // the state a wake announces may settle just after it.
  std::uint64_t Begin();
  bool WaitFor(std::uint64_t ticket, const std::function<bool()>& finished,
               std::chrono::milliseconds limit);

 private:
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool waiting_ = false;
  bool woken_ = false;
  std::uint64_t ticket_ = 0;
  std::uint64_t nextTicket_ = 1;
};
