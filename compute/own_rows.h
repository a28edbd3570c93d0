#pragma once
// A CPU body's rows shared out over the workers of its run.

#include <atomic>
#include <cstdint>

#include "compute/kernel_job.h"

// Rows 0 .. rows - 1, each once over the run's workers: claimed one by one from the run's counter,
// so that a thread held back delays no more than its row. A body loops over them once per run.
template <class F>
inline void ForOwnRows(const KernelJob& job, std::int32_t rows, F row) {
  if (!job.nextRow) {
    for (std::int32_t y = job.threadIndex; y < rows; y += job.threadCount) row(y);
    return;
  }
  for (std::int32_t y = job.nextRow->fetch_add(1, std::memory_order_relaxed); y < rows;
       y = job.nextRow->fetch_add(1, std::memory_order_relaxed))
    row(y);
}

template <class F>
inline void ForOwnRows(const KernelJob& job, F row) {
  ForOwnRows(job, job.height, row);
}
