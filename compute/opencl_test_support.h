#pragma once
// For the device tests: a data folder whose option files send sets to the OpenCL device, and a
// device choice that reads them. Where no OpenCL platform exists the tests skip.

#include <gtest/gtest.h>

#include <cstdint>

#include "compute/compute_choice_port.h"
#include "compute/compute_options.h"
#include "compute/opencl_devices.h"
#include "tests/test_support.h"

// Chooses as the main dialog does outside preprocessing: the processor when the data folder's
// option says so, with its thread count, else the first OpenCL device.
class OptionFileComputeChoice final : public ComputeChoicePort {
 public:
  OptionFileComputeChoice() = default;
  bool UseCpuOnly(int& threads) const override {
    std::uint8_t cpuOnly = 1;
    std::int32_t count = 1;
    ReadCpuOnlySetting(cpuOnly);
    ReadCpuThreadCountSetting(count);
    threads = count;
    return cpuOnly != 0;
  }
  int OpenClDevice() const override { return 0; }
};

class DeviceTestContext {
 public:
  DeviceTestContext() {
    varnu::test::WriteFileBytes(data_.path() / "cpu_only.conf", {0});
    int count = 0;
    available_ = CountOpenCLGpuDevices(count) && count > 0;
  }
  bool available() const { return available_; }
  const ComputeChoicePort& owner() const { return choice_; }

 private:
  varnu::test::ScopedDataDir data_;
  bool available_ = false;
  OptionFileComputeChoice choice_;
};

#define VARNU_SKIP_WITHOUT_OPENCL(context)                                         \
  if (!(context).available()) {                                                    \
    GTEST_SKIP() << "no OpenCL platform or device on this machine (install PoCL: " \
                    "pocl-opencl-icd)";                                            \
  }
