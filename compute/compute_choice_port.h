#pragma once
// Which processor a device works on: the processor with its thread count, or an OpenCL device.

class ComputeChoicePort {
 public:
  ComputeChoicePort() = default;
  ComputeChoicePort(const ComputeChoicePort&) = delete;
  ComputeChoicePort& operator=(const ComputeChoicePort&) = delete;

  // True for the processor; threads then holds its thread count.
  virtual bool UseCpuOnly(int& threads) const = 0;
  // The index of the OpenCL device to open.
  virtual int OpenClDevice() const = 0;

 protected:
  ~ComputeChoicePort() = default;
};
