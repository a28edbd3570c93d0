/*
 * Keeps one host image and, on request, a device copy of it. Fill and Clear change just the host
 * pixels, so the caller has to update or drop a device copy that already exists; EnsureDeviceCopy
 * does not refresh it.
 */
#include "compute/compute_buffer.h"

#include <algorithm>

ComputeBuffer::ComputeBuffer(std::int32_t width, std::int32_t height,
                             std::span<const std::uint16_t> data)
    : width_(width), height_(height) {
  owned_ = std::make_unique_for_overwrite<std::uint16_t[]>(PixelCount());
  pixels_ = owned_.get();
  Fill(data);
}

ComputeBuffer::ComputeBuffer(std::int32_t width, std::int32_t height,
                             std::span<std::uint16_t> borrowed)
    : width_(width), height_(height), pixels_(borrowed.data()) {}

void ComputeBuffer::Fill(std::span<const std::uint16_t> data) {
  auto pixels = Pixels();
  if (data.empty()) {
    std::fill(pixels.begin(), pixels.end(), std::uint16_t{0});
    return;
  }
  const auto n = std::min<std::uint64_t>(data.size(), pixels.size());
  std::copy_n(data.begin(), n, pixels.begin());
  // Shorter data leaves a zero tail and longer data is cut: 10 values for 4 x 3 pixels copy 10 and
  // zero 2.
  std::fill(pixels.begin() + n, pixels.end(), std::uint16_t{0});
}

void ComputeBuffer::Clear() {
  Fill({});
}

bool ComputeBuffer::EnsureDeviceCopy(const ComputeDevice& device) {
  if (!device_) device_ = DeviceBuffer(CreateDeviceBuffer(device, ByteSize(), pixels_));
  return static_cast<bool>(device_);
}
