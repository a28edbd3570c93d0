/*
 * Sets up the memory and processing mode of an image set and tears them down again. Init drops the
 * previous state, chooses processor or OpenCL, opens a context and queue for the latter, and then
 * allocates the host frames. UpdateDeviceBuffer is a separate step after Init that gives the
 * device access to those frames. Release nulls what it frees, so it can be repeated.
 */
#include "compute/compute_device.h"

#include <cstring>

#include <new>

#include "compute/compute_options.h"
#include "compute/opencl_api.h"
#include "compute/opencl_devices.h"
#include "platform/message_box.h"

namespace {

constexpr std::string_view kNoDeviceCountText =
    "Unable to get OpenCL device count\r\nPlease ensure that the latest drivers for your video "
    "card are installed\r\nAlternatively, check that an OpenCL driver (ICD) for your device is "
    "installed, or use the system-provided OpenCL loader";

}  // namespace

bool ComputeDevice::Init(std::uint64_t byteSize, std::int32_t frameCount, std::int32_t width,
                         std::int32_t height, bool forceCpu, FrameBufferFill fill) {
  Release();
  width_ = width;
  height_ = height;
  frameCount_ = frameCount;
  byteSize_ = byteSize;
  ReadGpuPrivateMemorySetting(privateMemory_);
  int threads = 1;
  // Without an owner the mode is CPU and threads stays 1. forceCpu changes the mode but keeps the
  // thread count the owner reported.
  bool cpu = owner_ == nullptr || owner_->UseCpuOnly(threads);
  cpuThreadCount_ = threads;
  cpuMode_ = (cpu || forceCpu) ? 1 : 0;
  if (!cpuMode_ && !InitCommandQueue()) return false;
  // Workers start as the runs ask for them: as many as the thread count set, not the cores.
  if (!workers_) workers_ = std::make_unique<CpuThreadPool>(0);
  workers_->Reserve(std::max(cpuThreadCount_, 1));
  const std::uint64_t count = byteSize / sizeof(std::uint16_t);
  try {
    hostFrames_ = std::make_unique_for_overwrite<std::uint16_t[]>(count);
    if (fill == FrameBufferFill::kZeroed) {
      // The pages are touched here on every pool thread rather than one by one by the loaders.
      std::uint16_t* base = hostFrames_.get();
      // Rounds up to blocks of 2^20 pixels, the last one shorter: 2,500,000 pixels make 3 blocks,
      // the third with 402,848 pixels.
      const std::uint64_t chunks = (count + (1u << 20) - 1) >> 20;
      workers_->Run(
          static_cast<int>(chunks),
          [&](int c) {
            const std::uint64_t from = std::uint64_t(c) << 20;
            const std::uint64_t n = std::min<std::uint64_t>(1u << 20, count - from);
            std::memset(base + from, 0, n * 2);
          },
          std::max(cpuThreadCount_, 1));
    }
  } catch (const std::bad_alloc&) {
    byteSize_ = 0;
    return false;
  }
  return true;
}

bool ComputeDevice::InitCommandQueue() {
  auto fail = [](std::string_view text) {
    platform::MessageBox({}, text, "Error", platform::MB_OK);
    return false;
  };
  const int index = owner_ ? owner_->OpenClDevice() : 0;
  int count = 0;
  if (!CountOpenCLGpuDevices(count)) {
    platform::MessageBox({}, kNoDeviceCountText, "Varnu", platform::MB_OK);
    return false;
  }
  std::string error;
  DeviceHandle device = nullptr;
  if (!GetOpenCLDevice(index, device, error))
    return fail("Invalid OpenCL device; please choose a valid device from OpenCL->Device Selector");
  deviceId_ = device;
  cl_device_id id = static_cast<cl_device_id>(device);
  cl_int status = CL_SUCCESS;
  cl_context context = clCreateContext(nullptr, 1, &id, nullptr, nullptr, &status);
  if (status != CL_SUCCESS || !context) return fail("Unable to create OpenCL context");
  context_ = context;
  cl_command_queue queue = clCreateCommandQueue(context, id, 0, &status);
  if (status != CL_SUCCESS || !queue) {
    // The member goes back to null so that HasContext() is false after the failure and Release
    // does not free the context twice.
    clReleaseContext(context);
    context_ = nullptr;
    return fail("Unable to create command queue");
  }
  queue_ = queue;
  return true;
}

void ComputeDevice::UpdateDeviceBuffer() {
  if (deviceFrames_) clReleaseMemObject(static_cast<cl_mem>(deviceFrames_));
  deviceFrames_ = nullptr;
  if (cpuMode_ || !context_ || !hostFrames_ || byteSize_ == 0) return;
  cl_int status = CL_SUCCESS;
  // CL_MEM_USE_HOST_PTR builds the buffer on hostFrames_ itself, so it has to be made again after
  // each Init. On failure DeviceFrames() stays null.
  cl_mem frames =
      clCreateBuffer(static_cast<cl_context>(context_), CL_MEM_READ_WRITE | CL_MEM_USE_HOST_PTR,
                     byteSize_, hostFrames_.get(), &status);
  if (status == CL_SUCCESS) deviceFrames_ = frames;
}

void ComputeDevice::Release() {
  // The device buffer uses the host frames' memory and therefore goes first. Sizes and workers
  // outlive this call, which is why Frames() tests hostFrames_ and not byteSize_.
  if (deviceFrames_) clReleaseMemObject(static_cast<cl_mem>(deviceFrames_));
  deviceFrames_ = nullptr;
  hostFrames_.reset();
  if (queue_) clReleaseCommandQueue(static_cast<cl_command_queue>(queue_));
  if (context_) clReleaseContext(static_cast<cl_context>(context_));
  queue_ = nullptr;
  context_ = nullptr;
}

int ComputeDevice::LocalWorkSize(std::int32_t frameCount) {
  // The result is the largest power of two up to 32 whose product with the frame count stays
  // within 16378: 600 frames give 27, hence 16. Above 16378 frames it is 0.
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
  // index must name a frame inside the buffer, as subspan does not check it.
  return Frames().subspan(static_cast<std::uint64_t>(index) * FramePixels(), FramePixels());
}
