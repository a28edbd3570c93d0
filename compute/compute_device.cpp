#include "compute/compute_device.h"

#include <new>

#include "compute/compute_options.h"
#include "shell/skyloom_dlg.h"

bool ComputeDevice::Init(std::uint64_t byteSize, std::int32_t frameCount, std::int32_t width,
                         std::int32_t height, bool forceCpu) {
  Release();
  width_ = width;
  height_ = height;
  frameCount_ = frameCount;
  byteSize_ = byteSize;
  ReadGpuPrivateMemorySetting(privateMemory_);
  int threads = 1;
  bool cpu = owner_ == nullptr || owner_->UseCpuOnly(threads);
  cpuThreadCount_ = threads;
  cpuMode_ = (cpu || forceCpu) ? 1 : 0;
  // This build has no OpenCL backend yet: a set that would run on the device runs on the CPU.
  if (!cpuMode_ && !InitCommandQueue()) cpuMode_ = 1;
  if (!workers_) workers_ = std::make_unique<CpuThreadPool>();
  const std::uint64_t count = byteSize / sizeof(std::uint16_t);
  try {
    hostFrames_ = std::make_unique_for_overwrite<std::uint16_t[]>(count);
  } catch (const std::bad_alloc&) {
    byteSize_ = 0;
    return false;
  }
  return true;
}

bool ComputeDevice::InitCommandQueue() {
  return false;
}

void ComputeDevice::UpdateDeviceBuffer() {
  deviceFrames_ = nullptr;
}

void ComputeDevice::Release() {
  deviceFrames_ = nullptr;
  hostFrames_.reset();
  queue_ = nullptr;
  context_ = nullptr;
}

int ComputeDevice::LocalWorkSize(std::int32_t frameCount) {
  const int q = 16378 / (frameCount <= 0 ? 1 : frameCount);
  for (int size : {32, 16, 8, 4, 2, 1})
    if (size <= q) return size;
  return 0;
}

std::span<std::uint16_t> ComputeDevice::Frames() {
  if (!hostFrames_) return {};
  return {hostFrames_.get(), byteSize_ / sizeof(std::uint16_t)};
}

std::span<const std::uint16_t> ComputeDevice::Frames() const {
  if (!hostFrames_) return {};
  return {hostFrames_.get(), byteSize_ / sizeof(std::uint16_t)};
}

std::span<std::uint16_t> ComputeDevice::Frame(std::int32_t index) {
  return Frames().subspan(static_cast<std::uint64_t>(index) * FramePixels(), FramePixels());
}
