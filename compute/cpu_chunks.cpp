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
  std::atomic<std::int32_t> next{0};
  chunks.pool->Run(threads, [&](int) {
    for (std::int32_t k = next.fetch_add(1); k < count; k = next.fetch_add(1)) task(k);
  });
}
