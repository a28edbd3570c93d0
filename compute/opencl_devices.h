#pragma once
// The OpenCL devices of the machine as one list: the GPU devices of every platform first, then
// the other device types. A platform whose queries fail is skipped.

#include <cstdint>
#include <string>
#include <vector>

#include "compute/compute_device.h"

struct OpenCLDeviceInfo {
  std::string vendor;        // the platform's
  std::string name;          // the device's
  std::string version;       // the platform's
  std::string globalMemory;  // "%i MB"
  std::string localMemory;   // "%i KB"
  bool processor = false;    // a CPU device: the program's own CPU path is faster there
};

// False when no platform can be listed; otherwise the number of devices in the list.
bool CountOpenCLGpuDevices(int& count);
// The device at index of the list; false with a reason when there is none.
bool GetOpenCLDevice(int index, DeviceHandle& device, std::string& error);
bool GetOpenCLDeviceInfo(int index, OpenCLDeviceInfo& info);
