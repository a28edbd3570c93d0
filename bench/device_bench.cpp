// The tracker's per-motion sequence (ops 1, 5, 14) and the registration resampling (17-19) on
// the CPU path at all threads and on the OpenCL device (the first one listed; PoCL runs on the
// same cores), 16 frames of 1024x1024, in pixel-frames per second; every timed run ends when
// the device has finished it. The OpenCL/CPU ratio is the device row's rate over the CPU row's.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "bench/opencl_data_folder.h"
#include "compute/compute_device.h"
#include "compute/compute_engine.h"
#include "compute/opencl_api.h"
#include "imagemodel/pixel_interpolators.h"
#include "platform/cpu_count.h"
#include "shell/skyloom_dlg.h"

namespace {

constexpr int kFrames = 16;
constexpr int kWidth = 1024;
constexpr int kHeight = 1024;
constexpr double kPixelFrames = static_cast<double>(kFrames) * kWidth * kHeight;
constexpr double kImagePixels = static_cast<double>(kWidth) * kHeight;

void FillFrames(std::span<std::uint16_t> frames) {
  std::uint32_t state = 2463534242u;
  for (auto& v : frames) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    v = static_cast<std::uint16_t>((state & 0xfff) == 0 ? 30000 : 900 + (state >> 24));
  }
}

struct Set {
  explicit Set(bool onDevice) : owner(), device(onDevice ? &owner : nullptr) {
    ok = device.Init(static_cast<std::uint64_t>(kPixelFrames) * 2, kFrames, kWidth, kHeight,
                     !onDevice);
    if (!ok) return;
    FillFrames(device.Frames());
    device.UpdateDeviceBuffer();
    engine.SetDevice(&device);
    engine.SetCpuThreadCount(platform::UsableCpuCount());
    engine.SetMotionFiller([](const MotionRequest&, MotionArrays& m) {
      for (int k = 0; k < static_cast<int>(m.x0.size()); ++k) {
        m.x0[k] = k / 2 - 4, m.x1[k] = m.x0[k] + 1, m.wx0[k] = 0.7f, m.wx1[k] = 0.3f;
        m.y0[k] = k / 4 - 2, m.y1[k] = m.y0[k] + 1, m.wy0[k] = 0.6f, m.wy1[k] = 0.4f;
      }
    });
    engine.SetFrameMask({});
    engine.Params().countThreshold = 150;
    engine.Params().saturationLevel = 20000;
    engine.Params().flag = 1;
    engine.Params().regionMode = 1;
    engine.PrepareMotion();
    engine.GetMedianBuffer();
    engine.GetSpreadBuffer();
  }
  CSkyloomDlg owner;
  ComputeDevice device;
  ComputeEngine engine;
  bool ok = false;
};

// before: untimed, once, what the op reads of an earlier op of the sequence.
void Run(benchmark::State& state, double units, const std::function<void(ComputeEngine&)>& op,
         const std::function<void(ComputeEngine&)>& before = {}) {
  static DeviceOptions options;
  Set set(state.range(0) != 0);
  if (!set.ok || (state.range(0) != 0 && set.device.CpuMode())) {
    state.SkipWithError("no OpenCL device");
    return;
  }
  // The clock stops once the queue has run the launch: ops whose outputs stay on the device
  // only enqueue it.
  auto opAndWait = [&set, &op] {
    op(set.engine);
    if (set.device.HasQueue()) clFinish(static_cast<cl_command_queue>(set.device.Queue()));
  };
  if (before) before(set.engine);
  opAndWait();  // kernels built, buffers made
  for (auto _ : state) opAndWait();
  if (set.engine.ErrorCode() != 0) state.SkipWithError("operation failed");
  state.counters["pixel_frames/s"] = benchmark::Counter(
      units, benchmark::Counter::kIsIterationInvariantRate, benchmark::Counter::kIs1000);
}

void BM_TrackerOp1(benchmark::State& state) {
  Run(state, kPixelFrames, [](ComputeEngine& e) { e.RunStackCountSpread(); });
}
// Op 5 stacks only where op 1's counts pass the region test, as the tracker runs them.
void BM_TrackerOp5(benchmark::State& state) {
  Run(
      state, kPixelFrames, [](ComputeEngine& e) { e.RunStackMedianAbvSpread(7, false, false); },
      [](ComputeEngine& e) { e.RunStackCountSpread(); });
}
void BM_TrackerOp14(benchmark::State& state) {
  Run(state, kImagePixels, [](ComputeEngine& e) {
    e.GetClearedBuffer(20);
    e.RunDetectorAbv();
  });
}
// Registration of one frame by shift and rotation: op 17 bilinear, 18 bicubic, 19 Lanczos-3.
void Registration(benchmark::State& state, std::int32_t op) {
  static std::vector<float> lanczos = [] {
    std::vector<float> table(4096);
    BuildLanczosTable(table, 3);
    return table;
  }();
  Run(state, kImagePixels, [op](ComputeEngine& e) {
    ComputeBuffer* in = e.GetBuffer(40, true, e.Device()->Frame(0));
    ComputeBuffer* out = e.GetBuffer(41, true);
    e.SetReadBack(true);
    e.SetOpId(op);
    e.AddBufferArg(in);
    e.AddBufferArg(out);
    e.AddIntArg(kWidth);
    e.AddIntArg(kHeight);
    e.AddIntArg(kWidth / 2);
    e.AddIntArg(kHeight / 2);
    e.AddFloatArg(3.25f);
    e.AddFloatArg(-1.5f);
    e.AddFloatArg(0.99984770f);
    e.AddFloatArg(0.01745241f);
    if (op >= 19) {
      e.AddArrayArg(lanczos.data(), lanczos.size() * sizeof(float));
      e.AddIntArg(static_cast<std::int32_t>(lanczos.size()));
      e.AddFloatArg(0.5f);
    }
    e.Run();
    e.ClearArgs();
  });
}
void BM_ResampleOp17Bilinear(benchmark::State& state) {
  Registration(state, 17);
}
void BM_ResampleOp18Bicubic(benchmark::State& state) {
  Registration(state, 18);
}
void BM_ResampleOp19Lanczos3(benchmark::State& state) {
  Registration(state, 19);
}

void Paths(benchmark::internal::Benchmark* b) {
  b->ArgName("opencl")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_TrackerOp1)->Apply(Paths);
BENCHMARK(BM_TrackerOp5)->Apply(Paths);
BENCHMARK(BM_TrackerOp14)->Apply(Paths);
BENCHMARK(BM_ResampleOp17Bilinear)->Apply(Paths);
BENCHMARK(BM_ResampleOp18Bicubic)->Apply(Paths);
BENCHMARK(BM_ResampleOp19Lanczos3)->Apply(Paths);
