// The OpenCL side of the grid fit: buffers, program and kernel add_struct, one launch per
// sub-pass and the read-back of the slot arrays.
#include <algorithm>
#include <string>

#include "compute/compute_device.h"
#include "compute/opencl_api.h"
#include "satellites/grid_fit.h"

// Every handle starts null and the destructor skips nulls, so a setup that stops halfway still
// releases just what it created. GridFit holds this through deviceState_; replacing or resetting
// that pointer is what gives the OpenCL objects back.
struct GridFitDeviceState {
  cl_mem templateTle = nullptr, scores = nullptr, indices = nullptr;
  cl_mem observations = nullptr, observers = nullptr, grid = nullptr, frames = nullptr;
  cl_program program = nullptr;
  cl_kernel kernel = nullptr;

  ~GridFitDeviceState() {
    for (cl_mem buffer : {templateTle, scores, indices, observations, observers, grid, frames})
      if (buffer) clReleaseMemObject(buffer);
    if (kernel) clReleaseKernel(kernel);
    if (program) clReleaseProgram(program);
  }
};

namespace {

// A buffer holding a copy of the bytes; the old one in slot is released first.
bool CopyBuffer(cl_context context, cl_mem_flags flags, const void* bytes, std::size_t size,
                cl_mem& slot) {
  // A kernel argument does not follow this change: after a buffer is replaced, the new handle has
  // to be set with clSetKernelArg before the next launch, as StartDevicePass does.
  if (slot) clReleaseMemObject(slot);
  cl_int status = CL_SUCCESS;
  // CL_MEM_COPY_HOST_PTR copies during the call, so the host memory may change afterwards. The
  // const_cast only satisfies the API's pointer type. OpenCL refuses a size of 0, so an empty
  // observation list ends here as a failed buffer.
  slot = clCreateBuffer(context, flags | CL_MEM_COPY_HOST_PTR, size, const_cast<void*>(bytes),
                        &status);
  if (status == CL_SUCCESS && slot) return true;
  // A null slot keeps the destructor from releasing a handle that was never created.
  slot = nullptr;
  return false;
}

std::string BuildLog(cl_program program, cl_device_id device) {
  std::size_t size = 0;
  if (clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, 0, nullptr, &size) !=
          CL_SUCCESS ||
      size == 0)
    return {};
  std::string log(size, '\0');
  // The log arrives with its terminating zero, which the loop below strips along with trailing
  // newlines. If this call fails, the string still holds only zeros and shrinks to empty.
  clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, size, log.data(), nullptr);
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

}  // namespace

GridFit::GridFit(ComputeDevice& device, GridEvaluation evaluation)
    : device_(device), evaluation_(evaluation) {
  // Without a command queue nothing can be launched, so the search falls back to threads; at least
  // one is kept even if the device reports none.
  cpuMode_ = !device.HasQueue();
  threadCount_ = std::max(device.CpuThreadCount(), 1);
}

// Defined here because the unique_ptr member needs the complete GridFitDeviceState to delete it,
// and the header only declares that type.
GridFit::~GridFit() {
  Release();
}

// Needs sink_, template_, grid_ and the host arrays filled beforehand, with slotScores_ and
// slotIndices_ at kGridSlots entries, because that many are copied whatever their size. The first
// failure is reported and returns false; what exists by then stays in deviceState_ until Release
// or the next setup.
bool GridFit::SetUpDevice(std::string_view kernelSource) {
  deviceState_ = std::make_unique<GridFitDeviceState>();
  GridFitDeviceState& d = *deviceState_;
  auto context = static_cast<cl_context>(device_.Context());
  auto device = static_cast<cl_device_id>(device_.DeviceId());
  auto fail = [this](std::string_view text) {
    sink_->ReportError(text);
    return false;
  };
  const std::size_t observationBytes = observationRecords_.size() * sizeof(double);
  const std::size_t observerBytes = observerPositions_.size() * sizeof(observerPositions_[0]);
  // The struct travels as raw bytes, so changing its fields or their order changes what the kernel
  // reads. The same holds for TleGrid below.
  if (!CopyBuffer(context, CL_MEM_READ_ONLY, template_, sizeof(Sgp4Satellite), d.templateTle))
    return fail("clCreateBuffer(1) failed.");
  // Scores and indices stay on the device between sub-passes. Each array takes 4096 x 4096 x 8
  // bytes, that is 128 MiB.
  if (!CopyBuffer(context, CL_MEM_READ_WRITE, slotScores_.data(), kGridSlots * sizeof(double),
                  d.scores))
    return fail("clCreateBuffer(2) failed.");
  if (!CopyBuffer(context, CL_MEM_READ_WRITE, slotIndices_.data(),
                  kGridSlots * sizeof(std::uint64_t), d.indices))
    return fail("clCreateBuffer(3) failed.");
  if (!CopyBuffer(context, CL_MEM_READ_ONLY, observationRecords_.data(), observationBytes,
                  d.observations))
    return fail("clCreateBuffer(4) failed.");
  if (!CopyBuffer(context, CL_MEM_READ_ONLY, observerPositions_.data(), observerBytes, d.observers))
    return fail("clCreateBuffer(5) failed.");
  if (!CopyBuffer(context, CL_MEM_READ_ONLY, &grid_, sizeof(TleGrid), d.grid))
    return fail("clCreateBuffer(6) failed.");
  if (!CopyBuffer(context, CL_MEM_READ_ONLY, frames_.data(), frames_.size() * sizeof(frames_[0]),
                  d.frames))
    return fail("clCreateBuffer(7) failed.");
  const char* text = kernelSource.data();
  // The length is passed because a string_view need not end in a zero.
  const std::size_t length = kernelSource.size();
  cl_int status = CL_SUCCESS;
  d.program = clCreateProgramWithSource(context, 1, &text, &length, &status);
  if (status != CL_SUCCESS || !d.program) return fail("clCreateProgramWithSource(1) failed.");
  if (clBuildProgram(d.program, 1, &device, nullptr, nullptr, nullptr) != CL_SUCCESS) {
    fail("clBuildProgram(...) failed.");
    // The build log follows as a second report, so a kernel source error can be read in the main
    // window's log.
    if (const std::string log = BuildLog(d.program, device); !log.empty()) fail(log);
    return false;
  }
  d.kernel = clCreateKernel(d.program, "add_struct", &status);
  if (status != CL_SUCCESS || !d.kernel) return fail("clCreateKernel(add_struct) failed.");
  const cl_int count = static_cast<cl_int>(observations_.size());
  const cl_int subPass = 0;
  // The position in this table is the kernel's argument index. Later calls set 4 (grid), 5
  // (sub-pass), 6 (scores) and 7 (indices) by number, so a reordering has to be carried over
  // there. clSetKernelArg copies the values, which lets count and subPass be locals.
  const struct {
    std::size_t size;
    const void* value;
  } args[] = {{sizeof(cl_mem), &d.templateTle},  {sizeof(cl_int), &count},
              {sizeof(cl_mem), &d.observations}, {sizeof(cl_mem), &d.observers},
              {sizeof(cl_mem), &d.grid},         {sizeof(cl_int), &subPass},
              {sizeof(cl_mem), &d.scores},       {sizeof(cl_mem), &d.indices},
              {sizeof(cl_mem), &d.frames}};
  for (cl_uint i = 0; i < 9; ++i)
    if (clSetKernelArg(d.kernel, i, args[i].size, args[i].value) != CL_SUCCESS)
      return fail("clSetKernelArg(" + std::to_string(i + 1) + ") failed.");
  return true;
}

// Puts the present host slots and grid_ on the device in place of the old ones and keeps the
// program, template, observations, observers and frames from SetUpDevice, which must have
// succeeded first.
bool GridFit::StartDevicePass() {
  GridFitDeviceState& d = *deviceState_;
  auto context = static_cast<cl_context>(device_.Context());
  auto fail = [this](std::string_view text) {
    sink_->ReportError(text);
    return false;
  };
  if (!CopyBuffer(context, CL_MEM_READ_WRITE, slotScores_.data(), kGridSlots * sizeof(double),
                  d.scores))
    return fail("clCreateBuffer(21) failed.");
  if (!CopyBuffer(context, CL_MEM_READ_WRITE, slotIndices_.data(),
                  kGridSlots * sizeof(std::uint64_t), d.indices))
    return fail("clCreateBuffer(31) failed.");
  if (!CopyBuffer(context, CL_MEM_READ_ONLY, &grid_, sizeof(TleGrid), d.grid))
    return fail("clCreateBuffer(71) failed.");
  if (clSetKernelArg(d.kernel, 4, sizeof(cl_mem), &d.grid) != CL_SUCCESS)
    return fail("clSetKernelArg(61) failed.");
  if (clSetKernelArg(d.kernel, 6, sizeof(cl_mem), &d.scores) != CL_SUCCESS)
    return fail("clSetKernelArg(81) failed.");
  if (clSetKernelArg(d.kernel, 7, sizeof(cl_mem), &d.indices) != CL_SUCCESS)
    return fail("clSetKernelArg(91) failed.");
  return true;
}

// Sets the sub-pass number and launches the first rows of the slot array; 64 rows, for example,
// are 4096 x 64 = 262144 grid points. The scores stay on the device until ReadDeviceSlots.
bool GridFit::RunDeviceSubPass(std::int32_t subPass, int rows) {
  GridFitDeviceState& d = *deviceState_;
  auto queue = static_cast<cl_command_queue>(device_.Queue());
  const cl_int value = subPass;
  if (clSetKernelArg(d.kernel, 5, sizeof(cl_int), &value) != CL_SUCCESS) {
    sink_->ReportError("clSetKernelArg(10) failed.");
    return false;
  }
  // Dimension 0 is the column and dimension 1 the row.
  const std::size_t global[2] = {kGridColumns, static_cast<std::size_t>(rows)};
  if (clEnqueueNDRangeKernel(queue, d.kernel, 2, nullptr, global, nullptr, 0, nullptr, nullptr) !=
      CL_SUCCESS) {
    sink_->ReportError("clEnqueueNDRangeKernel(1) failed.");
    return false;
  }
  // The enqueue returns before the work is done; waiting here makes the time around this call
  // cover the computation.
  clFinish(queue);
  return true;
}

// Both reads block, so the host arrays are filled on return. If the second fails, new scores stand
// beside old indices, and neither array should be used after false.
bool GridFit::ReadDeviceSlots() {
  GridFitDeviceState& d = *deviceState_;
  auto queue = static_cast<cl_command_queue>(device_.Queue());
  if (clEnqueueReadBuffer(queue, d.scores, CL_TRUE, 0, kGridSlots * sizeof(double),
                          slotScores_.data(), 0, nullptr, nullptr) != CL_SUCCESS) {
    sink_->ReportError("clEnqueueReadBuffer(1) failed.");
    return false;
  }
  if (clEnqueueReadBuffer(queue, d.indices, CL_TRUE, 0, kGridSlots * sizeof(std::uint64_t),
                          slotIndices_.data(), 0, nullptr, nullptr) != CL_SUCCESS) {
    sink_->ReportError("clEnqueueReadBuffer(2) failed.");
    return false;
  }
  return true;
}

// Can be called repeatedly, also when nothing was set up. Afterwards the slot arrays are empty, so
// they have to be sized again before ReadDeviceSlots writes into them.
void GridFit::Release() {
  deviceState_.reset();
  slotScores_ = {};
  slotIndices_ = {};
  observations_.clear();
  observerPositions_.clear();
  frames_.clear();
  observationRecords_.clear();
}
