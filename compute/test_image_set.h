#pragma once
// A small image set on a CPU device with one engine, for the compute tests.

#include <cstdint>
#include <functional>
#include <vector>

#include "compute/compute_device.h"
#include "compute/compute_engine.h"

struct TestImageSet {
  using PixelFn = std::function<std::uint16_t(int frame, int x, int y)>;

  // With an owner whose options choose the OpenCL device, the set lives on the device.
  TestImageSet(int frames, int width, int height, const PixelFn& pixel, int threads = 1,
               const ComputeChoicePort* owner = nullptr)
      : device(owner) {
    const auto bytes = static_cast<std::uint64_t>(frames) * width * height * 2;
    initialised = device.Init(bytes, frames, width, height, owner == nullptr);
    if (!initialised) return;
    for (int k = 0; k < frames; ++k)
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) device.Frame(k)[y * width + x] = pixel(k, x, y);
    device.UpdateDeviceBuffer();
    engine.SetDevice(&device);
    engine.SetCpuThreadCount(threads);
  }
  bool OnDevice() const { return initialised && !device.CpuMode(); }

  // Every frame sampled at whole-pixel offset shift(k) with weight 1.
  void SetWholeMotion(const std::function<std::pair<int, int>(int)>& shift) {
    engine.SetMotionFiller([shift](const MotionRequest&, MotionArrays& m) {
      for (int k = 0; k < static_cast<int>(m.x0.size()); ++k) {
        const auto [dx, dy] = shift(k);
        m.SetWhole(k, dx, dy);
      }
    });
  }

  std::uint16_t Out(int id, int x, int y) {
    return engine.GetBuffer(id, false)->Pixels()[y * device.Width() + x];
  }
  std::vector<std::uint16_t> Copy(int id) {
    auto p = engine.GetBuffer(id, false)->Pixels();
    return {p.begin(), p.end()};
  }

  ComputeDevice device;
  ComputeEngine engine;
  bool initialised = false;
};
