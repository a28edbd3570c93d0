#pragma once
// One 16-bit image of the set's size held by an engine under an id. Its pixels are either owned
// or borrowed from the caller, who keeps them alive while the buffer exists.

#include <cstdint>
#include <memory>
#include <span>

#include "compute/compute_device.h"
#include "compute/device_memory.h"

class ComputeBuffer {
 public:
  // Owned pixels: a copy of data, or zeros when data is empty.
  ComputeBuffer(std::int32_t width, std::int32_t height, std::span<const std::uint16_t> data);
  // Borrowed pixels (at least width x height of them).
  ComputeBuffer(std::int32_t width, std::int32_t height, std::span<std::uint16_t> borrowed);

  std::span<std::uint16_t> Pixels() { return {pixels_, PixelCount()}; }
  std::span<const std::uint16_t> Pixels() const { return {pixels_, PixelCount()}; }
  std::uint16_t* Data() { return pixels_; }
  std::uint64_t PixelCount() const {
    return static_cast<std::uint64_t>(width_) * static_cast<std::uint64_t>(height_);
  }
  std::uint64_t ByteSize() const { return PixelCount() * sizeof(std::uint16_t); }
  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  bool Borrowed() const { return owned_ == nullptr; }
  DeviceHandle DeviceCopy() const { return device_.get(); }
  void SetDeviceCopy(DeviceBuffer copy) { device_ = std::move(copy); }
  // Without a device copy, makes one from the host pixels; false when the device has none.
  bool EnsureDeviceCopy(const ComputeDevice& device);

  void Fill(std::span<const std::uint16_t> data);  // zeros when data is empty
  void Clear();

 private:
  std::int32_t width_ = 0, height_ = 0;
  std::unique_ptr<std::uint16_t[]> owned_;
  std::uint16_t* pixels_ = nullptr;
  DeviceBuffer device_;
};
