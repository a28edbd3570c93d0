#pragma once
// Runs compute operations on the whole set of a ComputeDevice. A set-up finds its buffers,
// appends the arguments in the kernel's order and runs them; the same list drives the CPU
// bodies and, later, the device kernels. One thread uses an engine at a time.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "compute/compute_buffer.h"
#include "compute/compute_device.h"
#include "compute/compute_params.h"
#include "compute/device_memory.h"
#include "compute/kernel_arg.h"
#include "compute/motion_arrays.h"
#include "platform/messages.h"

// What a motion fill needs besides the frames' times, which the filler itself knows.
struct MotionRequest {
  std::array<double, 4> parameters{};  // x, y at the first frame, then at the last frame
  std::int32_t referenceTimeMode = 0;
  std::span<const std::int32_t> frameMask;
};
using MotionFiller = std::function<void(const MotionRequest&, MotionArrays&)>;

enum class RunMode : std::int32_t { Automatic = 0, Cpu = 1, Device = 2 };

class KernelCache;

class ComputeEngine {
 public:
  static constexpr std::uint32_t kErrorMessage = 32793;
  static constexpr platform::LPARAM kErrorKind = 7;

  ComputeEngine();
  ~ComputeEngine();
  ComputeEngine(const ComputeEngine&) = delete;
  ComputeEngine& operator=(const ComputeEngine&) = delete;

  void SetOwnerWindow(platform::WindowHandle owner) { owner_ = owner; }
  void SetDevice(ComputeDevice* device) { device_ = device; }
  ComputeDevice* Device() const { return device_; }
  void SetRunMode(RunMode mode) { runMode_ = mode; }
  // Whether the next run takes the CPU bodies.
  bool RunsOnCpu() const {
    return runMode_ == RunMode::Cpu || (runMode_ == RunMode::Automatic && device_->CpuMode());
  }
  void SetCpuThreadCount(std::int32_t count) { cpuThreadCount_ = count; }
  std::int32_t CpuThreadCount() const { return cpuThreadCount_; }
  void SetOpId(std::int32_t op) { opId_ = op; }
  std::int32_t OpId() const { return opId_; }
  void SetReadBack(bool readBack) { readBack_ = readBack ? 1 : 0; }
  bool ReadBack() const { return readBack_ != 0; }
  std::int32_t ErrorCode() const { return errorCode_.load(); }
  void SetErrorCode(std::int32_t code) { errorCode_.store(code); }
  static std::string_view ErrorText(std::int32_t code);
  ComputeParams& Params() { return params_; }

  // Frame mask: a copy of flags, or every frame taking part when flags is empty.
  void SetFrameMask(std::span<const std::int32_t> flags);
  std::span<const std::int32_t> FrameMask() const { return frameMask_; }

  // Motion.
  void SetMotionParameters(const std::array<double, 4>& parameters) { motion_ = parameters; }
  void SetReferenceTimeMode(std::int32_t mode) { referenceTimeMode_ = mode; }
  void SetMotionFiller(MotionFiller filler) { motionFiller_ = std::move(filler); }
  MotionArrays& CreateMotionArrays();
  void FillMotionArrays(MotionArrays& arrays);
  void PrepareMotion();
  MotionArrays* Motion() { return motionArrays_.get(); }

  // Arguments of the next run.
  void AddMemArg(void* host, DeviceHandle device, ComputeBuffer* buffer);
  // An input array without a device copy of its own (tables, grids, taps).
  void AddArrayArg(const void* host, std::size_t bytes);
  void AddShortArg(std::uint16_t value);
  void AddFloatArg(float value);
  void AddIntArg(std::int32_t value);
  void AddMotionArgs(MotionArrays& arrays);
  void AddFramesArg();
  void AddBufferArg(ComputeBuffer* buffer);  // an empty argument for null
  void AddMaskArg();
  void ClearArgs() { args_.clear(); }
  std::span<const KernelArg> Args() const { return args_; }

  // Buffers by id.
  ComputeBuffer* GetBuffer(std::int32_t id, bool create, std::span<const std::uint16_t> data = {});
  ComputeBuffer* SetBuffer(std::int32_t id, std::span<const std::uint16_t> data);
  ComputeBuffer* BorrowBuffer(std::int32_t id, std::span<std::uint16_t> pixels);
  void ReleaseBuffer(std::int32_t id);
  ComputeBuffer* GetClearedBuffer(std::int32_t id);
  void ClearBuffer(ComputeBuffer& buffer);
  ComputeBuffer* GetMedianBuffer();
  ComputeBuffer* GetSpreadBuffer();

  void Run();
  void Release();
  // The device path of one op: the kernel, the argument that gives the range, how many
  // outputs follow it; function names another kernel of the kernel id's source file.
  bool LaunchKernel(std::int32_t kernelId, std::int32_t outputPosition, std::int32_t outputCount,
                    std::string_view function = {});
  KernelCache& Kernels() { return *kernels_; }

  // Set-ups of the stacking operations; results in the named buffers.
  void RunStackCountSpread();
  void RunStackMedianZero(std::int32_t id);
  void RunStackMedianMotion(std::int32_t id);
  void RunStackMedianAbv(bool readBack, bool prepare);
  void RunStackMedianAbvSpread(std::int32_t id, bool readBack, bool prepare);
  void RunStackMaxZero(std::int32_t id);
  void RunStackMaxMotion(std::int32_t id);
  void RunStackAvgZero(std::int32_t id);
  void RunStackAvgMotion(std::int32_t id);
  void RunStackSpreadZero(std::int32_t id);
  void RunStackSpread9Zero(std::int32_t id);
  void RunStackKSigmaRegularZero(std::int32_t id, std::int32_t iterations, float k);
  void RunStackKSigmaRegularMotion(std::int32_t id, std::int32_t iterations, float k);
  void RunStackKSigmaMedianZero(std::int32_t id, std::int32_t iterations, float k);
  void RunStackKSigmaMedianMotion(std::int32_t id, std::int32_t iterations, float k);

  // Set-ups of the frame calibration and the tracker's detector (ops 12 to 14).
  void RunCalPreSmooth(std::int32_t flatId);
  void RunCalSmooth();
  void RunDetectorAbv();

  // Downsample filters and streak images (ops 33 to 35, 47, 48). Ops 33 to 35 read the filter
  // taps: kFilterTaps floats, zeros past the ones set.
  static constexpr std::size_t kFilterTaps = 100;
  void SetFilterTaps(std::span<const float> taps);
  std::span<const float, kFilterTaps> FilterTaps() const { return filterTaps_; }
  void ComputeLayerDownsampleCol(std::int32_t width, std::int32_t height, std::int32_t sigma,
                                 std::int32_t halfWidth);
  void RunStreakImg1(std::int32_t imageIndex, float threshold);
  void RunStreakImg2();

 private:
  void RunOnCpu();
  void RunOnDevice();
  void ReportError() const;
  void AddSize();
  void RunZeroStack(std::int32_t op, std::int32_t id, bool withMask);
  void RunMotionStack(std::int32_t op, std::int32_t id, bool withCounts);
  void RunKSigma(std::int32_t op, std::int32_t id, bool motion, std::int32_t iterations, float k);
  ComputeBuffer* GetStackOverAllFrames(std::int32_t id, std::int32_t op);
  void Finish();

  platform::WindowHandle owner_;
  ComputeDevice* device_ = nullptr;
  std::vector<std::int32_t> frameMask_;
  std::array<float, kFilterTaps> filterTaps_{};  // downsample filters
  DeviceBuffer frameMaskDevice_;
  std::array<double, 4> motion_{};
  std::int32_t referenceTimeMode_ = 0;
  MotionFiller motionFiller_;
  ComputeParams params_;
  std::uint8_t readBack_ = 0;
  RunMode runMode_ = RunMode::Automatic;
  std::int32_t cpuThreadCount_ = 0;
  std::int32_t opId_ = 0;
  std::atomic<std::int32_t> errorCode_{0};
  std::unique_ptr<MotionArrays> motionArrays_;
  std::map<std::int32_t, std::unique_ptr<ComputeBuffer>> buffers_;
  std::vector<KernelArg> args_;
  std::unique_ptr<KernelCache> kernels_;
};
