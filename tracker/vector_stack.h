#pragma once
// One motion vector on the compute engine: the count map, the above-background stack over the
// median and spread stacks, and the detector image (buffer 20).

#include <cstdint>
#include <span>

#include "compute/count_limits.h"

class ComputeBuffer;
class ComputeEngine;

constexpr std::int32_t kDetectorImageId = 20;

// (int)(minThreshold / 200.0 x 100.0): half the frame's minimum threshold.
std::uint16_t VectorCountThreshold(std::uint16_t minThreshold);

// The per-motion chain of one tracking run. On the processor the count map goes through a
// table of the median and spread stacks, built on the first motion and kept while the stacks
// stay the engine's; the stacks must not change in place while the object lives.
class VectorStack {
 public:
  explicit VectorStack(ComputeEngine& engine) : engine_(engine) {}

  // Runs the stacking operations for the motion arrays the engine holds; the detector image's
  // host copy, or empty when an operation failed.
  std::span<const std::uint16_t> Run(std::uint16_t minThreshold);

 private:
  bool CountOnCpu();
  ComputeBuffer* ClearedDetector();

  ComputeEngine& engine_;
  CountLimits limits_;
};

// One motion on its own (the table is built for it alone).
std::span<const std::uint16_t> StackVector(ComputeEngine& engine, std::uint16_t minThreshold);
