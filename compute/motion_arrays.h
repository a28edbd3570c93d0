#pragma once
// The per-frame sampling offsets of one motion: frame k is sampled at columns x0[k], x1[k] and
// rows y0[k], y1[k] with the given weights. An excluded frame sits at kExcludedPosition.

#include <array>
#include <cstdint>
#include <vector>

#include "compute/device_memory.h"

struct MotionArrays {
  static constexpr std::int32_t kExcludedPosition = 99999999;

  explicit MotionArrays(std::int32_t frameCount = 0);
  // Frame k sampled at whole-pixel offset (dx, dy) with weight 1.
  void SetWhole(std::int32_t frame, std::int32_t dx, std::int32_t dy);
  void Exclude(std::int32_t frame);

  std::vector<std::int32_t> x0, x1;
  std::vector<float> wx0, wx1;
  std::vector<std::int32_t> y0, y1;
  std::vector<float> wy0, wy1;
  double length = 0.0;
  bool gpu = false;
  // With gpu set: the eight arrays' device copies, in argument order.
  std::array<DeviceBuffer, 8> device;

  // Host pointers and byte sizes in argument order.
  std::array<void*, 8> HostArrays();
  std::size_t ArrayBytes() const { return x0.size() * 4; }
  // Creates the device copies on first use and writes each array; a copy that cannot be written
  // is dropped, and a launch then uploads its array itself.
  void Upload(const ComputeDevice& device);
};
