#pragma once
// Persistent worker threads shared by every engine of a set. Run(n, task) calls task(k) once for
// each k in 0..n-1 and returns when all n calls have finished; the calling thread helps.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class CpuThreadPool {
 public:
  explicit CpuThreadPool(int threads = DefaultThreadCount());
  ~CpuThreadPool();
  CpuThreadPool(const CpuThreadPool&) = delete;
  CpuThreadPool& operator=(const CpuThreadPool&) = delete;

  void Run(int count, const std::function<void(int)>& task);
  int ThreadCount() const { return static_cast<int>(threads_.size()); }

  static int DefaultThreadCount();

 private:
  struct Batch;
  void WorkerLoop();
  static void Drain(Batch& batch);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Batch*> queue_;  // batches on their callers' stacks, oldest first
  bool stopping_ = false;
  std::vector<std::jthread> threads_;
};
