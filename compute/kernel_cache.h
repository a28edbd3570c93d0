#pragma once
// The built kernels of one engine, by kernel id and, for the further kernel functions a source
// file may hold beside its own, by function name. Only kernels that built are kept, so a failed
// build is tried again on the next run.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "compute/compute_device.h"

struct KernelEntry {
  DeviceHandle program = nullptr;
  DeviceHandle kernel = nullptr;
};

class KernelCache {
 public:
  KernelCache() = default;
  KernelCache(const KernelCache&) = delete;
  KernelCache& operator=(const KernelCache&) = delete;
  ~KernelCache() { Release(); }

  // Null when the source is missing or does not build.
  const KernelEntry* GetKernel(const ComputeDevice& device, std::int32_t kernelId);
  // Function of the kernel id's source file; its own kernel when function is empty.
  const KernelEntry* GetKernel(const ComputeDevice& device, std::int32_t kernelId,
                               std::string_view function);
  void Release();
  bool Holds(std::int32_t kernelId) const { return entries_.count(kernelId) > 0; }

 private:
  std::map<std::int32_t, KernelEntry> entries_;
  std::map<std::pair<std::int32_t, std::string>, KernelEntry> functions_;
};
