#pragma once
// Persistent worker threads shared by every engine of a set. Run(n, task, threads) calls task(k)
// once for each k in 0..n-1 on the first workers of the pool and returns when all n calls have
// finished; the calling thread only waits. With one call per worker, worker k makes call k;
// otherwise each index goes to the next free worker.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CpuThreadPool {
 public:
  explicit CpuThreadPool(int threads = DefaultThreadCount());
  ~CpuThreadPool();
  CpuThreadPool(const CpuThreadPool&) = delete;
  CpuThreadPool& operator=(const CpuThreadPool&) = delete;

  // On workers 0 .. min(n, threads, ThreadCount()) - 1; on the calling thread when the pool has
  // no worker.
  void Run(int count, const std::function<void(int)>& task,
           int threads = std::numeric_limits<int>::max());
  // Starts workers until the pool has at least threads of them.
  void Reserve(int threads);
  int ThreadCount() const;
  // The calls each worker has made so far, worker by worker.
  std::vector<std::int64_t> CallsPerWorker() const;

  static int DefaultThreadCount();

 private:
  struct Batch;
  struct Worker;
  void WorkerLoop(int lane, Worker& self);
  Batch* Pending(int lane, std::uint64_t seen) const;
  static void Call(Batch& batch, int k);
  static std::int64_t Drain(Batch& batch, int lane);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Batch*> queue_;  // batches on their callers' stacks, oldest first
  std::uint64_t lastTicket_ = 0;
  bool stopping_ = false;
  std::vector<std::unique_ptr<Worker>> workers_;
};
