#include "compute/cpu_chunks.h"

#include <algorithm>
#include <atomic>

void RunChunks(const CpuChunks& chunks, std::int32_t count,
               const std::function<void(std::int32_t)>& task) {
  const std::int32_t threads = std::min(chunks.threads, count);
  if (!chunks.pool || threads <= 1) {
    for (std::int32_t k = 0; k < count; ++k) task(k);
    return;
  }
  // One reference in the closure keeps the pool's function object off the heap.
  struct {
    std::atomic<std::int32_t> next{0};
    std::int32_t count;
    const std::function<void(std::int32_t)>& task;
  } share{{}, count, task};
  chunks.pool->Run(threads, [&share](int) {
    for (std::int32_t k = share.next.fetch_add(1); k < share.count; k = share.next.fetch_add(1))
      share.task(k);
  });
}
