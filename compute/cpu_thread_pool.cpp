#include "compute/cpu_thread_pool.h"

#include <algorithm>
#include <atomic>

struct CpuThreadPool::Batch {
  const std::function<void(int)>* task = nullptr;
  int count = 0;
  std::atomic<int> next{0};
  std::atomic<int> done{0};
  std::mutex mutex;
  std::condition_variable finished;
};

int CpuThreadPool::DefaultThreadCount() {
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - 1);
}

CpuThreadPool::CpuThreadPool(int threads) {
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
    std::shared_ptr<Batch> batch;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      batch = queue_.front();
      if (batch->next.load() >= batch->count) {
        queue_.pop_front();
        continue;
      }
    }
    Drain(*batch);
  }
}

void CpuThreadPool::Run(int count, const std::function<void(int)>& task) {
  if (count <= 0) return;
  auto batch = std::make_shared<Batch>();
  batch->task = &task;
  batch->count = count;
  if (count > 1 && !threads_.empty()) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(batch);
    }
    wake_.notify_all();
  }
  Drain(*batch);
  std::unique_lock lock(batch->mutex);
  batch->finished.wait(lock, [&] { return batch->done.load() == batch->count; });
}
