#include "compute/cpu_thread_pool.h"

#include <algorithm>
#include <atomic>

// A Run's work; it lives on the caller's stack until every index has run and no worker still
// holds it (users, counted under the pool's mutex), so a run allocates nothing.
struct CpuThreadPool::Batch {
  const std::function<void(int)>* task = nullptr;
  int count = 0;
  std::atomic<int> next{0};
  std::atomic<int> done{0};
  int users = 0;
  std::mutex mutex;
  std::condition_variable finished;
};

int CpuThreadPool::DefaultThreadCount() {
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - 1);
}

CpuThreadPool::CpuThreadPool(int threads) {
  queue_.reserve(16);
  threads_.reserve(std::max(threads, 0));
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { WorkerLoop(); });
}

CpuThreadPool::~CpuThreadPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
}

void CpuThreadPool::Drain(Batch& batch) {
  for (int k = batch.next.fetch_add(1); k < batch.count; k = batch.next.fetch_add(1)) {
    (*batch.task)(k);
    if (batch.done.fetch_add(1) + 1 == batch.count) {
      std::lock_guard lock(batch.mutex);
      batch.finished.notify_all();
    }
  }
}

void CpuThreadPool::WorkerLoop() {
  for (;;) {
    Batch* batch = nullptr;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      batch = queue_.front();
      if (batch->next.load() >= batch->count) {
        queue_.erase(queue_.begin());
        continue;
      }
      std::lock_guard users(batch->mutex);
      ++batch->users;
    }
    Drain(*batch);
    std::lock_guard lock(batch->mutex);
    if (--batch->users == 0) batch->finished.notify_all();
  }
}

void CpuThreadPool::Run(int count, const std::function<void(int)>& task) {
  if (count <= 0) return;
  Batch batch;
  batch.task = &task;
  batch.count = count;
  const bool shared = count > 1 && !threads_.empty();
  if (shared) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(&batch);
    }
    wake_.notify_all();
  }
  Drain(batch);
  if (shared) {
    // No worker takes the batch once it is off the queue; wait for those that hold it.
    std::lock_guard lock(mutex_);
    std::erase(queue_, &batch);
  }
  std::unique_lock lock(batch.mutex);
  batch.finished.wait(lock, [&] { return batch.done.load() == batch.count && batch.users == 0; });
}
