#pragma once
// Independent pieces of work shared out over a pool's threads, each piece taken by the next
// free thread.

#include <cstdint>
#include <functional>

#include "compute/cpu_thread_pool.h"

struct CpuChunks {
  CpuThreadPool* pool = nullptr;  // null: the calling thread alone
  std::int32_t threads = 1;
};

// Calls task(k) once for each k in 0..count-1 on at most chunks.threads threads and returns when
// all calls have finished.
void RunChunks(const CpuChunks& chunks, std::int32_t count,
               const std::function<void(std::int32_t)>& task);
