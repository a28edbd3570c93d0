#pragma once
// The context of one image set: geometry, one host buffer holding every frame as a consecutive
// 16-bit slice, the processing mode fixed at Init, and the CPU workers the set's engines share.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "compute/compute_choice_port.h"
#include "compute/cpu_thread_pool.h"

struct KernelEntry;

// An OpenCL handle (cl_mem, cl_context ...); null in CPU mode.
using DeviceHandle = void*;

// Whether Init zeroes the host buffer; a caller that writes every pixel before reading any may
// skip it.
enum class FrameBufferFill { kZeroed, kUnset };

class ComputeDevice {
 public:
  // Without a choice the device works on one processor thread.
  explicit ComputeDevice(const ComputeChoicePort* owner = nullptr) : owner_(owner) {}
  ~ComputeDevice() { Release(); }
  ComputeDevice(const ComputeDevice&) = delete;
  ComputeDevice& operator=(const ComputeDevice&) = delete;

  bool Init(std::uint64_t byteSize, std::int32_t frameCount, std::int32_t width,
            std::int32_t height, bool forceCpu, FrameBufferFill fill = FrameBufferFill::kZeroed);
  bool InitCommandQueue();
  void UpdateDeviceBuffer();
  // A smaller frame size over the same host buffer (frames re-laid out by the caller).
  void SetFrameSize(std::int32_t width, std::int32_t height) {
    width_ = width;
    height_ = height;
  }
  void Release();
  int GetLocalWorkSize() const { return LocalWorkSize(frameCount_); }
  // Reads, prepares and builds one kernel source for this device's context.
  bool BuildKernel(KernelEntry& entry, std::string_view path, std::string_view name) const;
  static int LocalWorkSize(std::int32_t frameCount);

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  std::int32_t FrameCount() const { return frameCount_; }
  std::uint64_t ByteSize() const { return byteSize_; }
  std::uint64_t FramePixels() const {
    return static_cast<std::uint64_t>(width_) * static_cast<std::uint64_t>(height_);
  }
  bool CpuMode() const { return cpuMode_ != 0; }
  bool PrivateMemory() const { return privateMemory_ != 0; }
  std::int32_t CpuThreadCount() const { return cpuThreadCount_; }
  void SetCpuThreadCount(std::int32_t threads) { cpuThreadCount_ = threads; }
  bool HasContext() const { return context_ != nullptr; }
  bool HasQueue() const { return queue_ != nullptr; }
  DeviceHandle DeviceFrames() const { return deviceFrames_; }
  DeviceHandle Context() const { return context_; }
  DeviceHandle Queue() const { return queue_; }
  DeviceHandle DeviceId() const { return deviceId_; }

  // Every frame, frame after frame; empty before Init and after Release.
  std::span<std::uint16_t> Frames();
  std::span<const std::uint16_t> Frames() const;
  std::span<std::uint16_t> Frame(std::int32_t index);

  // Null before the first Init.
  CpuThreadPool* Workers() const { return workers_.get(); }

 private:
  std::uint8_t privateMemory_ = 1;
  std::int32_t cpuThreadCount_ = 1;
  std::uint8_t cpuMode_ = 0;
  const ComputeChoicePort* owner_ = nullptr;
  std::int32_t width_ = 0, height_ = 0, frameCount_ = 0;
  std::unique_ptr<std::uint16_t[]> hostFrames_;
  std::uint64_t byteSize_ = 0;
  DeviceHandle deviceFrames_ = nullptr;
  DeviceHandle queue_ = nullptr;
  DeviceHandle context_ = nullptr;
  DeviceHandle deviceId_ = nullptr;
  std::unique_ptr<CpuThreadPool> workers_;
};
