// The device path of the engine: kernel from the cache, arguments, launch, read-back.

#include <span>
#include <vector>

#include "compute/compute_engine.h"
#include "compute/kernel_cache.h"
#include "compute/opencl_api.h"
#include "platform/message_box.h"

namespace {

std::string_view ReadStatusName(cl_int status) {
  switch (status) {
    case -4:
      return "CL_MEM_OBJECT_ALLOCATION_FAILURE";
    case -5:
      return "CL_OUT_OF_RESOURCES";
    case -6:
      return "CL_OUT_OF_HOST_MEMORY";
    case -13:
      return "CL_MISALIGNED_SUB_BUFFER_OFFSET";
    case -14:
      return "CL_EXEC_STATUS_ERROR_FOR_EVENTS_IN_WAIT_LIST";
    case -30:
      return "CL_INVALID_VALUE";
    case -34:
      return "CL_INVALID_CONTEXT";
    case -36:
      return "CL_INVALID_COMMAND_QUEUE";
    case -38:
      return "CL_INVALID_MEM_OBJECT";
    case -57:
      return "CL_INVALID_EVENT_WAIT_LIST";
    case -59:
      return "CL_INVALID_OPERATION";
    default:
      return "Unknown error from clEnqueueReadBuffer";
  }
}

// The output argument and how many outputs follow it, by op.
std::pair<std::int32_t, std::int32_t> OutputOf(std::int32_t op) {
  if (op == 0 || op == 1 || op == 4 || op == 14) return {2, 1};
  if (op == 5 || op == 12 || op == 13) return {3, 1};
  if (op >= 37 && op <= 42) return {1, 3};
  return {1, 1};
}

std::size_t GlobalSize(std::int32_t extent) {
  return static_cast<std::size_t>(extent / 64 + 1) * 64;
}

// The buffer a memory argument reaches the kernel as: its buffer's device copy (made now when
// missing), its own handle, or a copy of its host array for this launch. Null for an empty
// argument, and for one the device could not take.
DeviceHandle DeviceArg(const ComputeDevice& device, const KernelArg& arg,
                       std::vector<DeviceBuffer>& uploads) {
  if (arg.buffer) return arg.buffer->EnsureDeviceCopy(device) ? arg.buffer->DeviceCopy() : nullptr;
  if (arg.device || !arg.host || arg.bytes == 0) return arg.device;
  uploads.emplace_back(CreateDeviceBuffer(device, arg.bytes, arg.host));
  return uploads.back().get();
}

cl_int SetScalarArg(cl_kernel kernel, cl_uint index, const KernelArg& arg) {
  switch (arg.kind) {
    case ArgKind::Short:
      return clSetKernelArg(kernel, index, 2, &arg.shortValue);
    case ArgKind::Float:
      return clSetKernelArg(kernel, index, 4, &arg.floatValue);
    default:
      return clSetKernelArg(kernel, index, 4, &arg.intValue);
  }
}

// Sets every argument; the device buffer of each memory argument goes to handles. 0, or the
// launch's error code: 3 for memory the device could not take, 2 for a refused argument.
std::int32_t SetArgs(const ComputeDevice& device, cl_kernel kernel, std::span<const KernelArg> args,
                     std::vector<DeviceBuffer>& uploads, std::vector<DeviceHandle>& handles) {
  handles.assign(args.size(), nullptr);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const auto index = static_cast<cl_uint>(i);
    cl_int status = CL_SUCCESS;
    if (args[i].kind == ArgKind::Memory) {
      handles[i] = DeviceArg(device, args[i], uploads);
      if (!handles[i] && args[i].host) return 3;
      cl_mem handle = static_cast<cl_mem>(handles[i]);
      status = clSetKernelArg(kernel, index, sizeof(cl_mem), &handle);
    } else {
      status = SetScalarArg(kernel, index, args[i]);
    }
    if (status != CL_SUCCESS) return 2;
  }
  return 0;
}

// Enqueues the range over w x h and, when asked, waits for the queue; the first failing status.
// The queue runs in order, so a launch whose outputs stay on the device need not wait: the next
// launch, write or blocking read follows it.
cl_int RunRange(const ComputeDevice& device, cl_kernel kernel, std::int32_t w, std::int32_t h,
                bool wait) {
  const std::size_t global[2] = {GlobalSize(w), GlobalSize(h)};
  const std::size_t local[2] = {static_cast<std::size_t>(device.GetLocalWorkSize()), 1};
  cl_command_queue queue = static_cast<cl_command_queue>(device.Queue());
  const cl_int status =
      clEnqueueNDRangeKernel(queue, kernel, 2, nullptr, global,
                             device.PrivateMemory() ? nullptr : local, 0, nullptr, nullptr);
  return status != CL_SUCCESS || !wait ? status : clFinish(queue);
}

}  // namespace

void ComputeEngine::RunOnDevice() {
  if (opId_ < 0 || opId_ > 48) return;
  const auto [position, count] = OutputOf(opId_);
  LaunchKernel(100 + opId_, position, count);
}

bool ComputeEngine::LaunchKernel(std::int32_t kernelId, std::int32_t position, std::int32_t count,
                                 std::string_view function) {
  const ComputeDevice& device = *device_;
  const KernelArg* out = position >= 0 && position < static_cast<std::int32_t>(args_.size())
                             ? &args_[position]
                             : nullptr;
  const std::int32_t w = out && out->buffer ? out->buffer->Width() : device.Width();
  const std::int32_t h = out && out->buffer ? out->buffer->Height() : device.Height();
  const KernelEntry* entry = kernels_->GetKernel(device, kernelId, function);
  if (!entry) {
    errorCode_ = 1;
    return false;
  }
  cl_kernel kernel = static_cast<cl_kernel>(entry->kernel);
  std::vector<DeviceBuffer> uploads;  // inputs without a device copy, for this launch only
  std::vector<DeviceHandle> handles;
  if (const std::int32_t code = SetArgs(device, kernel, args_, uploads, handles); code != 0) {
    errorCode_ = code;
    return false;
  }
  if (RunRange(device, kernel, w, h, readBack_) != CL_SUCCESS) {
    errorCode_ = 3;
    return false;
  }
  if (!readBack_) return true;
  const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 2;
  for (std::int32_t j = 0; j < count; ++j) {
    const std::size_t at = static_cast<std::size_t>(position + j);
    if (at >= args_.size()) break;
    const cl_int status = ReadDeviceBuffer(device, handles[at], args_[at].host, bytes);
    if (status != CL_SUCCESS) {
      platform::MessageBox({}, ReadStatusName(status), "clEnqueueReadBuffer: Error",
                           platform::MB_OK);
      errorCode_ = 4;
      return false;
    }
  }
  return true;
}
