#include "tracker/device_motion_planes.h"

#include <string_view>

#include "compute/compute_engine.h"
#include "compute/count_limits.h"
#include "compute/opencl_api.h"

namespace {

constexpr std::int32_t kCountKernelId = 101, kAboveKernelId = 105;
constexpr std::int32_t kCountMapId = 6;

// Whether a buffer of bytes fits the device's largest allocation and, with the frames, half of
// its memory.
bool DeviceTakes(const ComputeDevice& device, std::uint64_t bytes) {
  cl_device_id id = static_cast<cl_device_id>(device.DeviceId());
  cl_ulong largest = 0, global = 0;
  if (clGetDeviceInfo(id, CL_DEVICE_MAX_MEM_ALLOC_SIZE, sizeof largest, &largest, nullptr) !=
          CL_SUCCESS ||
      clGetDeviceInfo(id, CL_DEVICE_GLOBAL_MEM_SIZE, sizeof global, &global, nullptr) != CL_SUCCESS)
    return false;
  return bytes <= largest && device.ByteSize() + bytes <= global / 2;
}

// Launches the function with the engine's arguments and clears them; a failed launch leaves no
// error behind, as its op then runs the usual way.
bool Launched(ComputeEngine& engine, std::int32_t kernelId, std::int32_t outputPosition,
              std::string_view function) {
  const bool launched = engine.LaunchKernel(kernelId, outputPosition, 1, function);
  engine.ClearArgs();
  engine.SetErrorCode(0);
  return launched;
}

void AddSize(ComputeEngine& engine) {
  engine.AddIntArg(engine.Device()->Width());
  engine.AddIntArg(engine.Device()->Height());
}

}  // namespace

DeviceMotionPlanes::Source DeviceMotionPlanes::SourceOf(ComputeEngine& engine,
                                                        std::int32_t threshold) {
  const ComputeDevice& device = *engine.Device();
  ComputeBuffer* median = engine.GetMedianBuffer();
  ComputeBuffer* spread = engine.GetSpreadBuffer();
  if (!median || !spread) return {};
  return {device.DeviceFrames(), median->Data(),  spread->Data(), device.FrameCount(),
          device.Width(),        device.Height(), threshold};
}

DeviceHandle DeviceMotionPlanes::Made(ComputeEngine& engine, Plane& plane, const Source& source,
                                      std::uint64_t bytesPerSample, std::int32_t kernelId,
                                      std::string_view function, const CountLimits* limits) {
  if (plane.tried && plane.source == source) return plane.buffer.get();
  plane = Plane{source, DeviceBuffer(), true};
  const ComputeDevice& device = *engine.Device();
  const std::uint64_t bytes = device.FramePixels() * device.FrameCount() * bytesPerSample;
  if (!source.frames || !source.median || !DeviceTakes(device, bytes)) return nullptr;
  DeviceBuffer made(CreateDeviceBuffer(device, bytes));
  if (!made) return nullptr;
  engine.ClearArgs();
  engine.SetReadBack(false);
  engine.AddFramesArg();
  engine.AddBufferArg(engine.GetMedianBuffer());
  if (limits)
    engine.AddArrayArg(limits->limit.data(), limits->limit.size() * sizeof(std::uint16_t));
  else
    engine.AddBufferArg(engine.GetSpreadBuffer());
  engine.AddMemArg(nullptr, made.get(), nullptr);
  AddSize(engine);
  // The device takes the memory when the kernel runs: a plane it cannot hold fails here.
  if (!Launched(engine, kernelId, 3, function) ||
      clFinish(static_cast<cl_command_queue>(device.Queue())) != CL_SUCCESS)
    return nullptr;
  plane.buffer = std::move(made);
  return plane.buffer.get();
}

bool DeviceMotionPlanes::Count(ComputeEngine& engine, const CountLimits& limits) {
  if (engine.RunsOnCpu()) return false;
  const DeviceHandle marks = Made(engine, marks_, SourceOf(engine, limits.threshold), 1,
                                  kCountKernelId, "k_stack_count_spread_marks", &limits);
  if (!marks) return false;
  ComputeBuffer* counts = engine.GetBuffer(kCountMapId, true);
  if (!engine.Motion()) engine.CreateMotionArrays();
  engine.SetReadBack(false);
  engine.AddMemArg(nullptr, marks, nullptr);
  engine.AddBufferArg(counts);
  engine.AddMotionArgs(*engine.Motion());
  AddSize(engine);
  return Launched(engine, kCountKernelId, 1, "k_stack_count_spread_gather");
}

bool DeviceMotionPlanes::AboveBackground(ComputeEngine& engine, std::int32_t id) {
  if (engine.RunsOnCpu()) return false;
  const DeviceHandle quotients =
      Made(engine, quotients_, SourceOf(engine, -1), sizeof(float), kAboveKernelId,
           "k_stack_median_abv_spread_quotients", nullptr);
  if (!quotients) return false;
  ComputeBuffer* out = engine.GetBuffer(id, true);
  ComputeBuffer* counts = engine.GetBuffer(kCountMapId, true);
  if (!engine.Motion()) engine.PrepareMotion();
  engine.SetReadBack(false);
  engine.AddFramesArg();
  engine.AddMemArg(nullptr, quotients, nullptr);
  engine.AddBufferArg(out);
  engine.AddBufferArg(counts);
  engine.AddMaskArg();
  engine.AddMotionArgs(*engine.Motion());
  AddSize(engine);
  engine.AddIntArg(engine.Params().regionMode);
  return Launched(engine, kAboveKernelId, 2, "k_stack_median_abv_spread_gather");
}
