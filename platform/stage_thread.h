#pragma once
// One of the run's single threads (run thread, stage threads of the completion chain, finish
// thread): started from the main thread, joined without blocking the main thread's work.

#include <atomic>
#include <functional>
#include <thread>

class StageThread {
 public:
  StageThread() = default;
  ~StageThread() { Join(); }
  StageThread(const StageThread&) = delete;
  StageThread& operator=(const StageThread&) = delete;

  // Joins a previous thread first; busy holds until the body returns.
  void Start(std::function<void()> body);
  void Join();
  // Until the body no longer keeps new runs out (handling messages on the main thread); the
  // thread stays to be joined.
  void WaitUntilIdle() const;
  bool Busy() const { return busy_.load(); }
  // From the body: what is left of it no longer keeps new runs out.
  void EndBusy() { busy_ = false; }
  bool Started() const { return thread_.joinable(); }

 private:
  std::thread thread_;
  std::atomic<bool> busy_{false};
};
