#include "compute/cpu_chunks.h"

void RunChunks(const CpuChunks& chunks, std::int32_t count,
               const std::function<void(std::int32_t)>& task) {
  if (!chunks.pool) {
    for (std::int32_t k = 0; k < count; ++k) task(k);
    return;
  }
  chunks.pool->Reserve(chunks.threads);
  chunks.pool->Run(count, task, chunks.threads);
}
