#include "compute/device_memory.h"

#include "compute/opencl_api.h"

namespace {

cl_command_queue Queue(const ComputeDevice& device) {
  return static_cast<cl_command_queue>(device.Queue());
}

}  // namespace

DeviceHandle CreateDeviceBuffer(const ComputeDevice& device, std::size_t bytes, const void* host) {
  if (!device.HasContext() || bytes == 0) return nullptr;
  cl_int status = CL_SUCCESS;
  cl_mem_flags flags = CL_MEM_READ_WRITE | (host ? CL_MEM_COPY_HOST_PTR : 0);
  cl_mem buffer = clCreateBuffer(static_cast<cl_context>(device.Context()), flags, bytes,
                                 const_cast<void*>(host), &status);
  return status == CL_SUCCESS ? buffer : nullptr;
}

void ReleaseDeviceBuffer(DeviceHandle buffer) {
  if (buffer) clReleaseMemObject(static_cast<cl_mem>(buffer));
}

bool WriteDeviceBuffer(const ComputeDevice& device, DeviceHandle buffer, const void* host,
                       std::size_t bytes) {
  if (!buffer || !device.HasQueue()) return false;
  return clEnqueueWriteBuffer(Queue(device), static_cast<cl_mem>(buffer), CL_TRUE, 0, bytes, host,
                              0, nullptr, nullptr) == CL_SUCCESS;
}

bool ClearDeviceBuffer16(const ComputeDevice& device, DeviceHandle buffer, std::size_t bytes) {
  if (!buffer || !device.HasQueue()) return false;
  const cl_ushort zero = 0;
  return clEnqueueFillBuffer(Queue(device), static_cast<cl_mem>(buffer), &zero, sizeof zero, 0,
                             bytes, 0, nullptr, nullptr) == CL_SUCCESS;
}

std::int32_t ReadDeviceBuffer(const ComputeDevice& device, DeviceHandle buffer, void* host,
                              std::size_t bytes) {
  if (!buffer || !device.HasQueue()) return CL_INVALID_MEM_OBJECT;
  return clEnqueueReadBuffer(Queue(device), static_cast<cl_mem>(buffer), CL_TRUE, 0, bytes, host, 0,
                             nullptr, nullptr);
}

DeviceBuffer& DeviceBuffer::operator=(DeviceBuffer&& other) noexcept {
  if (this != &other) {
    ReleaseDeviceBuffer(handle_);
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}
