#pragma once
// What every motion of a tracking run on the OpenCL device reads, made once on the device: op
// 1's marks (per pixel-frame whether the frame counts there, from the count limits) and op 5's
// quotients (frame - median) / spread, so that each motion only gathers them. Kept while the
// frames, the stacks and the count threshold stay as they were; a plane the device cannot hold
// leaves its op to the engine.

#include <cstdint>
#include <string_view>

#include "compute/device_memory.h"

class ComputeEngine;
struct CountLimits;

class DeviceMotionPlanes {
 public:
  // Op 1 into the count map (buffer 6) over the limits, which must be built from the engine's
  // median and spread stacks; false when not run.
  bool Count(ComputeEngine& engine, const CountLimits& limits);
  // Op 5 into buffer id over the count map; false when not run.
  bool AboveBackground(ComputeEngine& engine, std::int32_t id);

 private:
  // What a plane was made from.
  struct Source {
    const void* frames = nullptr;
    const std::uint16_t* median = nullptr;
    const std::uint16_t* spread = nullptr;
    std::int32_t frameCount = 0, width = 0, height = 0, threshold = -1;
    bool operator==(const Source&) const = default;
  };
  struct Plane {
    Source source;
    DeviceBuffer buffer;
    bool tried = false;
  };

  static Source SourceOf(ComputeEngine& engine, std::int32_t threshold);
  // The plane of bytesPerSample per pixel-frame made by function, or null.
  DeviceHandle Made(ComputeEngine& engine, Plane& plane, const Source& source,
                    std::uint64_t bytesPerSample, std::int32_t kernelId, std::string_view function,
                    const CountLimits* limits);

  Plane marks_, quotients_;
};
