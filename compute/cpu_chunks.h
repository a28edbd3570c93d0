#pragma once
// Independent pieces of work shared out over a pool's first threads, each piece taken by the
// next free one of them.

#include <cstdint>
#include <functional>

#include "compute/cpu_thread_pool.h"

struct CpuChunks {
  CpuThreadPool* pool = nullptr;  // null: the calling thread alone
  std::int32_t threads = 1;
};

// Calls task(k) once for each k in 0..count-1 on chunks.threads workers of the pool (started when
// missing), or on the calling thread without a pool, and returns when all calls have finished.
void RunChunks(const CpuChunks& chunks, std::int32_t count,
               const std::function<void(std::int32_t)>& task);
