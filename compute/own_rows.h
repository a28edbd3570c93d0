#pragma once
// A CPU body's rows shared out over the workers of its run.

#include <atomic>
#include <cstdint>

#include "compute/kernel_job.h"

// Rows 0 .. rows - 1, each once over the run's workers: claimed in short bands from the run's
// counter, so that a thread held back delays no more than its band, and a thread's next row
// finds the rows its stencils share with the last one still in its cache. A body loops over
// them once per run.
inline std::int32_t OwnRowBand(std::int32_t rows, std::int32_t threads) {
  constexpr std::int32_t kBandsPerThread = 16, kMaxBand = 16;
  const std::int32_t band = rows / (kBandsPerThread * (threads < 1 ? 1 : threads));
  return band < 1 ? 1 : band > kMaxBand ? kMaxBand : band;
}

template <class F>
inline void ForOwnRows(const KernelJob& job, std::int32_t rows, F row) {
  if (!job.nextRow) {
    for (std::int32_t y = job.threadIndex; y < rows; y += job.threadCount) row(y);
    return;
  }
  const std::int32_t band = OwnRowBand(rows, job.threadCount);
  for (std::int32_t y0 = job.nextRow->fetch_add(band, std::memory_order_relaxed); y0 < rows;
       y0 = job.nextRow->fetch_add(band, std::memory_order_relaxed))
    for (std::int32_t y = y0; y < rows && y < y0 + band; ++y) row(y);
}

template <class F>
inline void ForOwnRows(const KernelJob& job, F row) {
  ForOwnRows(job, job.height, row);
}
