#pragma once
// One CPU worker of one run: runs the body of the engine's op id on rows y mod count == index,
// or on the rows it claims from nextRow where the body shares them so.

#include <atomic>
#include <cstdint>

class ComputeEngine;

struct KernelWorker {
  static constexpr std::int32_t kNoCpuKernel = 5;

  ComputeEngine* engine = nullptr;
  std::int32_t threadCount = 1;
  std::int32_t threadIndex = 0;
  std::atomic<std::int32_t>* nextRow = nullptr;

  void Run() const;
};
