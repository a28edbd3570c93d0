#include "compute/motion_arrays.h"

MotionArrays::MotionArrays(std::int32_t frameCount) {
  const auto n = static_cast<std::size_t>(frameCount < 0 ? 0 : frameCount);
  x0.assign(n, kExcludedPosition);
  x1.assign(n, kExcludedPosition);
  y0.assign(n, kExcludedPosition);
  y1.assign(n, kExcludedPosition);
  wx0.assign(n, 0.0f);
  wx1.assign(n, 0.0f);
  wy0.assign(n, 0.0f);
  wy1.assign(n, 0.0f);
}

void MotionArrays::SetWhole(std::int32_t frame, std::int32_t dx, std::int32_t dy) {
  x0[frame] = dx;
  x1[frame] = dx + 1;
  y0[frame] = dy;
  y1[frame] = dy + 1;
  wx0[frame] = 1.0f;
  wx1[frame] = 0.0f;
  wy0[frame] = 1.0f;
  wy1[frame] = 0.0f;
}

void MotionArrays::Exclude(std::int32_t frame) {
  x0[frame] = x1[frame] = y0[frame] = y1[frame] = kExcludedPosition;
  wx0[frame] = wx1[frame] = wy0[frame] = wy1[frame] = 0.0f;
}

std::array<void*, 8> MotionArrays::HostArrays() {
  return {x0.data(), x1.data(), wx0.data(), wx1.data(),
          y0.data(), y1.data(), wy0.data(), wy1.data()};
}

void MotionArrays::Upload(const ComputeDevice& on) {
  const std::array<void*, 8> host = HostArrays();
  for (std::size_t i = 0; i < host.size(); ++i) {
    if (!device[i]) device[i] = DeviceBuffer(CreateDeviceBuffer(on, ArrayBytes()));
    if (!WriteDeviceBuffer(on, device[i].get(), host[i], ArrayBytes())) device[i] = DeviceBuffer();
  }
}
