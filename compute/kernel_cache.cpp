#include "compute/kernel_cache.h"

#include <string>

#include "compute/kernel_source.h"
#include "compute/opencl_api.h"

bool ComputeDevice::BuildKernel(KernelEntry& entry, std::string_view path,
                                std::string_view name) const {
  std::optional<std::string> source = ReadOpenCLKernel(path);
  if (!source || !context_) return false;
  const bool privateMemory = privateMemory_ != 0;
  ReplaceAll(*source, "REPLACE_WITH_LENGTH", std::to_string(frameCount_));
  ReplaceAll(*source, "REPLACE_WITH_HALF_LENGTH", std::to_string(frameCount_ / 2));
  ReplaceAll(*source, "REPLACE_WITH_LOCAL_WORK_SIZE", std::to_string(GetLocalWorkSize()));
  ReplaceAll(*source, "COMMENT_PRIVATE", privateMemory ? " " : "//");
  ReplaceAll(*source, "COMMENT_LOCAL", privateMemory ? "//" : " ");
  const char* text = source->c_str();
  const std::size_t length = source->size();
  cl_int status = CL_SUCCESS;
  cl_program program =
      clCreateProgramWithSource(static_cast<cl_context>(context_), 1, &text, &length, &status);
  if (status != CL_SUCCESS) return false;
  cl_device_id id = static_cast<cl_device_id>(deviceId_);
  cl_kernel kernel = nullptr;
  if (clBuildProgram(program, 1, &id, nullptr, nullptr, nullptr) == CL_SUCCESS)
    kernel = clCreateKernel(program, std::string(name).c_str(), &status);
  if (!kernel || status != CL_SUCCESS) {
    clReleaseProgram(program);
    return false;
  }
  entry.program = program;
  entry.kernel = kernel;
  return true;
}

const KernelEntry* KernelCache::GetKernel(const ComputeDevice& device, std::int32_t kernelId) {
  if (auto found = entries_.find(kernelId); found != entries_.end()) return &found->second;
  std::string path, name;
  KernelEntry entry;
  if (!KernelFileName(kernelId, path, name) || !device.BuildKernel(entry, path, name))
    return nullptr;
  return &entries_.emplace(kernelId, entry).first->second;
}

const KernelEntry* KernelCache::GetKernel(const ComputeDevice& device, std::int32_t kernelId,
                                          std::string_view function) {
  if (function.empty()) return GetKernel(device, kernelId);
  std::pair<std::int32_t, std::string> key(kernelId, function);
  if (auto found = functions_.find(key); found != functions_.end()) return &found->second;
  std::string path, name;
  KernelEntry entry;
  if (!KernelFileName(kernelId, path, name) || !device.BuildKernel(entry, path, function))
    return nullptr;
  return &functions_.emplace(std::move(key), entry).first->second;
}

namespace {

template <class Map>
void ReleaseEntries(Map& entries) {
  for (auto& [key, entry] : entries) {
    if (entry.kernel) clReleaseKernel(static_cast<cl_kernel>(entry.kernel));
    if (entry.program) clReleaseProgram(static_cast<cl_program>(entry.program));
  }
  entries.clear();
}

}  // namespace

void KernelCache::Release() {
  ReleaseEntries(entries_);
  ReleaseEntries(functions_);
}
