/*
 * Holds what a compute operation needs, namely buffers by id, the frame mask, motion arrays and an
 * ordered argument list, and starts the run on the processor or the device. A set-up fetches its
 * buffers, appends arguments in kernel order and calls Run, which picks the path and reports an
 * error code to the owner window. Host pixels are the reference: when updating a device copy
 * fails, the copy is dropped and made anew later. SetDevice must come before nearly everything
 * else, since device_ is used without a null check.
 */
#include "compute/compute_engine.h"

#include <algorithm>
#include <atomic>

#include "compute/kernel_cache.h"
#include "compute/kernel_worker.h"

ComputeEngine::ComputeEngine() : kernels_(std::make_unique<KernelCache>()) {}

ComputeEngine::~ComputeEngine() {
  Release();
}

std::string_view ComputeEngine::ErrorText(std::int32_t code) {
  switch (code) {
    case 1:
      return "OpenCL kernel load failure";
    case 2:
      return "OpenCL kernel set argument failure";
    case 3:
      return "clEnqueueNDRangeKernel(...) failed...possibly exhausted GPU memory.";
    case 4:
      return "clEnqueueReadBuffer(...) failed";
    case 5:
      return "Requested CPU kernel not found";
    default:
      return "Unknown error";
  }
}

void ComputeEngine::SetFrameMask(std::span<const std::int32_t> flags) {
  const auto count = static_cast<std::size_t>(std::max(device_->FrameCount(), 0));
  // Frames beyond the end of flags take part, and surplus flags are ignored: {0, 1} for 4 frames
  // gives {0, 1, 1, 1}.
  frameMask_.assign(count, 1);
  if (!flags.empty()) std::copy_n(flags.begin(), std::min(count, flags.size()), frameMask_.begin());
  if (!device_->HasContext() || count == 0) return;
  if (!frameMaskDevice_) frameMaskDevice_ = DeviceBuffer(CreateDeviceBuffer(*device_, count * 4));
  // Without a device copy, a launch uploads the mask itself.
  if (!WriteDeviceBuffer(*device_, frameMaskDevice_.get(), frameMask_.data(), count * 4))
    frameMaskDevice_ = DeviceBuffer();
}

MotionArrays& ComputeEngine::CreateMotionArrays() {
  // Replaces earlier arrays, so references to them and arguments built from them are no longer
  // valid.
  motionArrays_ = std::make_unique<MotionArrays>(device_->FrameCount());
  motionArrays_->gpu = device_->HasContext();
  return *motionArrays_;
}

void ComputeEngine::FillMotionArrays(MotionArrays& arrays) {
  // Without a filler the arrays keep their contents and nothing is uploaded.
  if (!motionFiller_) return;
  motionFiller_(MotionRequest{motion_, referenceTimeMode_, frameMask_}, arrays);
  if (arrays.gpu) arrays.Upload(*device_);
}

void ComputeEngine::PrepareMotion() {
  // The arrays are reused between calls but refilled each time, so changed motion parameters or a
  // changed mask take effect.
  if (!motionArrays_) CreateMotionArrays();
  FillMotionArrays(*motionArrays_);
}

void ComputeEngine::AddMemArg(void* host, DeviceHandle device, ComputeBuffer* buffer) {
  KernelArg arg;
  arg.host = host;
  arg.device = device;
  // The list stores addresses, not contents, so the memory behind them has to live until the run
  // has ended.
  arg.buffer = buffer;
  args_.push_back(arg);
}

void ComputeEngine::AddShortArg(std::uint16_t value) {
  KernelArg arg;
  arg.kind = ArgKind::Short;
  arg.shortValue = value;
  args_.push_back(arg);
}

void ComputeEngine::AddFloatArg(float value) {
  KernelArg arg;
  arg.kind = ArgKind::Float;
  arg.floatValue = value;
  args_.push_back(arg);
}

void ComputeEngine::AddIntArg(std::int32_t value) {
  KernelArg arg;
  arg.kind = ArgKind::Int;
  arg.intValue = value;
  args_.push_back(arg);
}

void ComputeEngine::AddMotionArgs(MotionArrays& m) {
  const std::array<void*, 8> host = m.HostArrays();
  // Adds eight consecutive arguments; host array i and device array i must describe the same data.
  for (std::size_t i = 0; i < host.size(); ++i) {
    AddMemArg(host[i], m.device[i].get(), nullptr);
    args_.back().bytes = m.ArrayBytes();
  }
}

void ComputeEngine::AddArrayArg(const void* host, std::size_t bytes) {
  AddMemArg(const_cast<void*>(host), nullptr, nullptr);
  args_.back().bytes = bytes;
}

void ComputeEngine::AddFramesArg() {
  AddMemArg(device_->Frames().data(), device_->DeviceFrames(), nullptr);
  args_.back().bytes = device_->ByteSize();
}

void ComputeEngine::AddBufferArg(ComputeBuffer* buffer) {
  // The empty argument holds the place, so the arguments after it keep their positions.
  if (!buffer) return AddMemArg(nullptr, nullptr, nullptr);
  AddMemArg(buffer->Data(), buffer->DeviceCopy(), buffer);
}

void ComputeEngine::AddMaskArg() {
  // A mask that was not set, or was set for another frame count, is replaced by one in which every
  // frame takes part.
  if (frameMask_.size() != static_cast<std::size_t>(device_->FrameCount())) SetFrameMask({});
  AddMemArg(frameMask_.data(), frameMaskDevice_.get(), nullptr);
  args_.back().bytes = frameMask_.size() * 4;
}

ComputeBuffer* ComputeEngine::GetBuffer(std::int32_t id, bool create,
                                        std::span<const std::uint16_t> data) {
  // An existing buffer is returned unchanged and data is ignored; SetBuffer is the call that
  // overwrites.
  if (auto found = buffers_.find(id); found != buffers_.end()) return found->second.get();
  if (!create) return nullptr;
  auto buffer = std::make_unique<ComputeBuffer>(device_->Width(), device_->Height(), data);
  if (device_->HasContext()) buffer->EnsureDeviceCopy(*device_);
  return buffers_.emplace(id, std::move(buffer)).first->second.get();
}

ComputeBuffer* ComputeEngine::SetBuffer(std::int32_t id, std::span<const std::uint16_t> data) {
  if (ComputeBuffer* buffer = GetBuffer(id, false)) {
    // The buffer object stays the same, so pointers to it remain valid. If its pixels are
    // borrowed, this writes into the caller's memory.
    buffer->Fill(data);
    if (!WriteDeviceBuffer(*device_, buffer->DeviceCopy(), buffer->Data(), buffer->ByteSize()))
      buffer->SetDeviceCopy({});  // the next launch makes a new one from the host pixels
    return buffer;
  }
  return GetBuffer(id, true, data);
}

ComputeBuffer* ComputeEngine::BorrowBuffer(std::int32_t id, std::span<std::uint16_t> pixels) {
  auto buffer = std::make_unique<ComputeBuffer>(device_->Width(), device_->Height(), pixels);
  if (device_->HasContext()) buffer->EnsureDeviceCopy(*device_);
  // A buffer already held under this id is destroyed here, and pointers to it go with it.
  return (buffers_[id] = std::move(buffer)).get();
}

void ComputeEngine::ReleaseBuffer(std::int32_t id) {
  buffers_.erase(id);
}

ComputeBuffer* ComputeEngine::GetClearedBuffer(std::int32_t id) {
  if (ComputeBuffer* buffer = GetBuffer(id, false)) {
    ClearBuffer(*buffer);
    return buffer;
  }
  // A new buffer made without data starts as zeros, so it needs no clearing.
  return GetBuffer(id, true);
}

void ComputeEngine::ClearBuffer(ComputeBuffer& buffer) {
  buffer.Clear();
  if (!ClearDeviceBuffer16(*device_, buffer.DeviceCopy(), buffer.ByteSize()))
    buffer.SetDeviceCopy({});
}

ComputeBuffer* ComputeEngine::GetStackOverAllFrames(std::int32_t id, std::int32_t op) {
  // The result is computed once and then reused. After the frames change, the id has to be
  // released to get a new one.
  if (ComputeBuffer* buffer = GetBuffer(id, false)) return buffer;
  // This must be a copy, because the next call overwrites frameMask_; the caller's mask is put
  // back after the stack has run.
  const std::vector<std::int32_t> callerMask = frameMask_;
  SetFrameMask({});
  RunZeroStack(op, id, op == 2);
  SetFrameMask(callerMask);
  return GetBuffer(id, false);
}

ComputeBuffer* ComputeEngine::GetMedianBuffer() {
  return GetStackOverAllFrames(3, 2);
}
ComputeBuffer* ComputeEngine::GetSpreadBuffer() {
  return GetStackOverAllFrames(14, 11);
}

void ComputeEngine::Run() {
  // Reset first, so that ErrorCode() speaks of the latest run alone.
  errorCode_ = 0;
  if (RunsOnCpu()) {
    RunOnCpu();
  } else {
    RunOnDevice();
  }
  if (errorCode_ != 0) ReportError();
}

void ComputeEngine::RunOnCpu() {
  // Without a count the op still runs, on one worker.
  const std::int32_t count = std::max(cpuThreadCount_, 1);
  // All workers of this run share the counter. It can live on the stack because the pool's Run
  // returns after the last call has finished.
  std::atomic<std::int32_t> nextRow{0};
  // One reference in the closure keeps the pool's function object off the heap.
  const struct {
    ComputeEngine* engine;
    std::int32_t count;
    std::atomic<std::int32_t>* nextRow;
  } run{this, count, &nextRow};
  auto work = [&run](int index) { KernelWorker{run.engine, run.count, index, run.nextRow}.Run(); };
  if (CpuThreadPool* pool = device_->Workers()) {
    pool->Reserve(count);
    // There are as many calls as reserved workers, so each of the first count workers gets one
    // KernelWorker.
    pool->Run(count, work, count);
  } else {
    // Without a pool, as before the device's first Init, the same calls run one after another on
    // this thread.
    for (int index = 0; index < count; ++index) work(index);
  }
}

void ComputeEngine::ReportError() const {
  // Without an owner window the error can still be read through ErrorCode().
  if (!owner_) return;
  platform::SendMessage(
      owner_,
      platform::MakeTextMessage(kErrorMessage, std::string(ErrorText(errorCode_)), 0, kErrorKind));
}

void ComputeEngine::Release() {
  motionArrays_.reset();
  frameMask_.clear();
  frameMaskDevice_ = DeviceBuffer();
  buffers_.clear();
  // The arguments point into the arrays and buffers freed above, so they must not outlive them.
  // The device pointer and the kernel cache stay.
  args_.clear();
}
