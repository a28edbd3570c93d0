#pragma once
// OpenCL buffers of a device's context, by handle. A write returns once the device holds the
// data, so the host may change its memory at once; fills are enqueued (the pattern is copied) and
// the in-order queue finishes them before the next kernel.

#include <cstddef>
#include <cstdint>

#include "compute/compute_device.h"

// A read-write buffer of bytes, initialised from host when given; null on failure.
DeviceHandle CreateDeviceBuffer(const ComputeDevice& device, std::size_t bytes,
                                const void* host = nullptr);
void ReleaseDeviceBuffer(DeviceHandle buffer);
bool WriteDeviceBuffer(const ComputeDevice& device, DeviceHandle buffer, const void* host,
                       std::size_t bytes);
bool ClearDeviceBuffer16(const ComputeDevice& device, DeviceHandle buffer, std::size_t bytes);
// Blocking; the OpenCL status (0 on success).
std::int32_t ReadDeviceBuffer(const ComputeDevice& device, DeviceHandle buffer, void* host,
                              std::size_t bytes);

// Owns one buffer handle.
class DeviceBuffer {
 public:
  DeviceBuffer() = default;
  explicit DeviceBuffer(DeviceHandle handle) : handle_(handle) {}
  DeviceBuffer(DeviceBuffer&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  DeviceBuffer& operator=(DeviceBuffer&& other) noexcept;
  DeviceBuffer(const DeviceBuffer&) = delete;
  DeviceBuffer& operator=(const DeviceBuffer&) = delete;
  ~DeviceBuffer() { ReleaseDeviceBuffer(handle_); }

  DeviceHandle get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  DeviceHandle handle_ = nullptr;
};
