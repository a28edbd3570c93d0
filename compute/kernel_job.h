#pragma once
// What one CPU worker of one run sees: the argument list, the set's geometry and its share of
// the rows: y mod threadCount == threadIndex, or, where the body takes them so, the next row of
// the run's counter.

#include <atomic>
#include <cstdint>
#include <span>

#include "compute/kernel_arg.h"

struct KernelJob {
  std::span<const KernelArg> args;
  std::int32_t width = 0, height = 0, frames = 0;
  std::int32_t threadIndex = 0, threadCount = 1;
  std::atomic<std::int32_t>* nextRow = nullptr;  // shared by the run's workers; null: static

  template <class T>
  T* Mem(int position) const {
    return static_cast<T*>(args[position].host);
  }
  std::uint16_t Short(int position) const { return args[position].shortValue; }
  float Float(int position) const { return args[position].floatValue; }
  std::int32_t Int(int position) const { return args[position].intValue; }
};

using KernelBody = void (*)(const KernelJob&);
