#include "compute/opencl_devices.h"

#include <cstdio>

#include "compute/opencl_api.h"

namespace {

struct DeviceList {
  std::vector<cl_device_id> devices;
  std::vector<cl_platform_id> platforms;  // of each device
  std::string error;
  bool ok = false;
};

void AppendDevices(cl_platform_id platform, cl_device_type type, DeviceList& list) {
  cl_uint count = 0;
  if (clGetDeviceIDs(platform, type, 0, nullptr, &count) != CL_SUCCESS || count == 0) return;
  std::vector<cl_device_id> ids(count);
  if (clGetDeviceIDs(platform, type, count, ids.data(), nullptr) != CL_SUCCESS) return;
  for (cl_device_id id : ids) {
    list.devices.push_back(id);
    list.platforms.push_back(platform);
  }
}

DeviceList CollectDevices() {
  DeviceList list;
  cl_uint count = 0;
  if (clGetPlatformIDs(0, nullptr, &count) != CL_SUCCESS || count == 0) {
    list.error = "Failed to determine number of OpenCL platforms (clGetPlatformIDs)";
    return list;
  }
  std::vector<cl_platform_id> platforms(count);
  if (clGetPlatformIDs(count, platforms.data(), nullptr) != CL_SUCCESS) {
    list.error = "Failed to retrieve OpenCL platform identifiers (clGetPlatformIDs)";
    return list;
  }
  for (cl_platform_id p : platforms) AppendDevices(p, CL_DEVICE_TYPE_GPU, list);
  for (cl_platform_id p : platforms)
    AppendDevices(p, CL_DEVICE_TYPE_CPU | CL_DEVICE_TYPE_ACCELERATOR | CL_DEVICE_TYPE_CUSTOM, list);
  list.ok = true;
  return list;
}

std::string PlatformText(cl_platform_id platform, cl_platform_info what) {
  char text[256] = {};
  clGetPlatformInfo(platform, what, sizeof text - 1, text, nullptr);
  return text;
}

}  // namespace

bool CountOpenCLGpuDevices(int& count) {
  count = 0;
  const DeviceList list = CollectDevices();
  if (!list.ok) return false;
  count = static_cast<int>(list.devices.size());
  return true;
}

bool GetOpenCLDevice(int index, DeviceHandle& device, std::string& error) {
  device = nullptr;
  const DeviceList list = CollectDevices();
  if (!list.ok) {
    error = list.error;
    return false;
  }
  if (index < 0 || index >= static_cast<int>(list.devices.size())) {
    error = "Device index exceeds number of devices";
    return false;
  }
  device = list.devices[static_cast<std::size_t>(index)];
  return true;
}

bool GetOpenCLDeviceInfo(int index, OpenCLDeviceInfo& info) {
  info = {};
  const DeviceList list = CollectDevices();
  if (!list.ok || index < 0 || index >= static_cast<int>(list.devices.size())) return false;
  const cl_device_id device = list.devices[static_cast<std::size_t>(index)];
  const cl_platform_id platform = list.platforms[static_cast<std::size_t>(index)];
  info.vendor = PlatformText(platform, CL_PLATFORM_VENDOR);
  info.version = PlatformText(platform, CL_PLATFORM_VERSION);
  char name[256] = {};
  clGetDeviceInfo(device, CL_DEVICE_NAME, sizeof name - 1, name, nullptr);
  info.name = name;
  cl_ulong global = 0, local = 0;
  clGetDeviceInfo(device, CL_DEVICE_GLOBAL_MEM_SIZE, sizeof global, &global, nullptr);
  clGetDeviceInfo(device, CL_DEVICE_LOCAL_MEM_SIZE, sizeof local, &local, nullptr);
  char text[32];
  std::snprintf(text, sizeof text, "%i MB", static_cast<int>(global / 1048576));
  info.globalMemory = text;
  std::snprintf(text, sizeof text, "%i KB", static_cast<int>(local / 1024));
  info.localMemory = text;
  cl_device_type type = 0;
  clGetDeviceInfo(device, CL_DEVICE_TYPE, sizeof type, &type, nullptr);
  info.processor = (type & CL_DEVICE_TYPE_CPU) != 0;
  return true;
}
