// Stacking operations on a 40-frame 2048x2048 set at 1 thread and at all threads, in
// pixel-frames per second, beside a plain copy of the same bytes. The dense-field cases run the
// tracker's per-motion chain (ops 1 and 5, then the detector) on star fields of 15 frames of
// 1024x1024 and 40 of 2048x2048 over motions 0.5 px per frame apart, at 1 and 8 threads: through
// the engine's ops, the tracker's chain, its batches and its queue of motions (with the share of
// the wall time the workers were busy and of the pixels op 5 evaluates), beside the read-only
// loop over each night's bytes; the tracker's chain also on the OpenCL device.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "bench/opencl_data_folder.h"
#include "compute/compute_device.h"
#include "compute/compute_engine.h"
#include "compute/cpu_thread_pool.h"
#include "platform/cpu_count.h"
#include "shell/skyloom_dlg.h"
#include "tracker/motion_queue.h"
#include "tracker/vector_stack.h"

namespace {

constexpr int kFrames = 40;
constexpr int kWidth = 2048;
constexpr int kHeight = 2048;
constexpr double kPixelFrames = static_cast<double>(kFrames) * kWidth * kHeight;

// Sky noise around 1000 with a few bright pixels.
void FillFrames(std::span<std::uint16_t> frames) {
  std::uint32_t state = 2463534242u;
  for (auto& v : frames) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    v = static_cast<std::uint16_t>((state & 0xfff) == 0 ? 30000 : 900 + (state >> 24));
  }
}

struct BenchSet {
  explicit BenchSet(int threads) {
    const auto bytes = static_cast<std::uint64_t>(kPixelFrames) * 2;
    device.Init(bytes, kFrames, kWidth, kHeight, true);
    FillFrames(device.Frames());
    engine.SetDevice(&device);
    engine.SetCpuThreadCount(threads);
    engine.SetRunMode(RunMode::Cpu);
    // A slow diagonal drift with fractional sampling.
    engine.SetMotionFiller([](const MotionRequest&, MotionArrays& m) {
      for (int k = 0; k < static_cast<int>(m.x0.size()); ++k) {
        m.x0[k] = k / 2 - 10, m.x1[k] = m.x0[k] + 1, m.wx0[k] = 0.7f, m.wx1[k] = 0.3f;
        m.y0[k] = k / 4 - 5, m.y1[k] = m.y0[k] + 1, m.wy0[k] = 0.6f, m.wy1[k] = 0.4f;
      }
    });
    engine.SetFrameMask({});
    engine.Params().countThreshold = 150;
    engine.Params().saturationLevel = 20000;
    engine.Params().flag = 1;
    engine.PrepareMotion();
    engine.RunStackCountSpread();
  }

  ComputeDevice device;
  ComputeEngine engine;
};

void ReportRate(benchmark::State& state) {
  state.counters["pixel_frames/s"] = benchmark::Counter(
      kPixelFrames, benchmark::Counter::kIsIterationInvariantRate, benchmark::Counter::kIs1000);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(kPixelFrames) * 2);
}

void RunOp(benchmark::State& state, const std::function<void(ComputeEngine&)>& op) {
  BenchSet set(static_cast<int>(state.range(0)));
  op(set.engine);  // warm-up: buffers allocated
  for (auto _ : state) {
    op(set.engine);
    benchmark::ClobberMemory();
  }
  if (set.engine.ErrorCode() != 0) state.SkipWithError("stack failed");
  ReportRate(state);
}

void BM_Op1CountSpread(benchmark::State& state) {
  RunOp(state, [](ComputeEngine& e) { e.RunStackCountSpread(); });
}
void BM_Op2MedianZero(benchmark::State& state) {
  RunOp(state, [](ComputeEngine& e) { e.RunStackMedianZero(30); });
}
void BM_Op3MedianMotion(benchmark::State& state) {
  RunOp(state, [](ComputeEngine& e) { e.RunStackMedianMotion(30); });
}
void BM_Op5MedianAbvSpread(benchmark::State& state) {
  RunOp(state, [](ComputeEngine& e) { e.RunStackMedianAbvSpread(30, true, true); });
}
// A night over a crowded star field: a sky gradient from 900 to 1500, noise of about 12 and
// 4000 stars a megapixel of a seeing of 1.3 px whose counts rise by 10^0.3 per magnitude down
// to 18; 15 frames of 1024x1024 or 40 of 2048x2048.
struct NightShape {
  int frames, size;
  double PixelFrames() const { return static_cast<double>(frames) * size * size; }
};
constexpr NightShape kNightShapes[] = {{15, 1024}, {40, 2048}};
constexpr int kNightMotions = 8;

std::uint32_t NextState(std::uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

std::vector<double> StarFieldSky(int size) {
  std::uint32_t state = 88172645u;
  const auto uniform = [&] { return (NextState(state) >> 8) / 16777216.0; };
  std::vector<double> sky(static_cast<std::size_t>(size) * size);
  const double gradient = 300.0 / size;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      sky[static_cast<std::size_t>(y) * size + x] = 900.0 + gradient * (x + y);
  constexpr double kSigma = 1.3;
  const int stars = 4000 * (size / 1024) * (size / 1024);
  for (int s = 0; s < stars; ++s) {
    const double cx = uniform() * size, cy = uniform() * size;
    const double magnitude = 18.0 + std::log10(std::max(uniform(), 1e-3)) / 0.3;
    const double peak = 20000.0 * std::pow(10.0, -0.4 * (magnitude - 10.0));
    for (int y = std::max(0, int(cy) - 6); y <= std::min(size - 1, int(cy) + 6); ++y)
      for (int x = std::max(0, int(cx) - 6); x <= std::min(size - 1, int(cx) + 6); ++x)
        sky[static_cast<std::size_t>(y) * size + x] +=
            peak * std::exp(-((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (2 * kSigma * kSigma));
  }
  return sky;
}

void FillStarField(ComputeDevice& device, const NightShape& shape) {
  const std::vector<double> sky = StarFieldSky(shape.size);
  std::uint32_t state = 2463534242u;
  for (int k = 0; k < shape.frames; ++k) {
    std::span<std::uint16_t> frame = device.Frame(k);
    for (std::size_t i = 0; i < frame.size(); ++i) {
      const std::uint32_t r = NextState(state);
      const int sum = int(r & 255) + int(r >> 8 & 255) + int(r >> 16 & 255) + int(r >> 24);
      const double v = sky[i] + (sum - 510) * 12.0 / 148.0;
      frame[i] = static_cast<std::uint16_t>(std::clamp(std::lround(v), 0L, 65535L));
    }
  }
}

// A drift of (vx, vy) px per frame about the middle frame.
void FillDrift(double vx, double vy, MotionArrays& arrays) {
  for (int k = 0; k < static_cast<int>(arrays.x0.size()); ++k) {
    const int middle = static_cast<int>(arrays.x0.size()) / 2;
    const double dx = vx * (k - middle), dy = vy * (k - middle);
    const double fx = std::floor(dx), fy = std::floor(dy);
    arrays.x0[k] = static_cast<std::int32_t>(fx), arrays.x1[k] = arrays.x0[k] + 1;
    arrays.y0[k] = static_cast<std::int32_t>(fy), arrays.y1[k] = arrays.y0[k] + 1;
    arrays.wx1[k] = static_cast<float>(dx - fx), arrays.wx0[k] = 1.0f - arrays.wx1[k];
    arrays.wy1[k] = static_cast<float>(dy - fy), arrays.wy0[k] = 1.0f - arrays.wy1[k];
  }
}

// Motion m of the chain: (0.5 m + 0.25, 0.25 m - 0.75) px per frame.
void FillNightMotion(int m, MotionArrays& arrays) {
  FillDrift(0.5 * m + 0.25, 0.25 * m - 0.75, arrays);
}

// Arguments: the threads, then the shape. With an owner whose options choose the OpenCL device,
// the set lives there.
struct NightSet {
  explicit NightSet(const benchmark::State& state)
      : NightSet(static_cast<int>(state.range(0)), kNightShapes[state.range(1)]) {}
  NightSet(int threads, const NightShape& night, const CSkyloomDlg* owner = nullptr)
      : shape(night), device(owner) {
    device.Init(static_cast<std::uint64_t>(shape.PixelFrames()) * 2, shape.frames, shape.size,
                shape.size, owner == nullptr);
    FillStarField(device, shape);
    if (owner) device.UpdateDeviceBuffer();
    engine.SetDevice(&device);
    engine.SetCpuThreadCount(threads);
    engine.SetRunMode(owner ? RunMode::Automatic : RunMode::Cpu);
    engine.SetFrameMask({});
    engine.Params().regionMode = 1;
    engine.Params().countThreshold = 35;  // the tracker's for its default threshold
    engine.Params().flag = 0;
    engine.GetMedianBuffer();
    engine.GetSpreadBuffer();
  }
  void SetMotion(int m) {
    engine.SetMotionFiller([m](const MotionRequest&, MotionArrays& a) { FillNightMotion(m, a); });
    engine.PrepareMotion();
  }

  NightShape shape;
  ComputeDevice device;
  ComputeEngine engine;
};

// The share of the count map's pixels at op 5's region threshold for the motion the engine
// holds: the pixels op 5 evaluates.
double CountShare(NightSet& set) {
  set.engine.RunStackCountSpread();
  const std::span<const std::uint16_t> counts = set.engine.GetBuffer(6, false)->Pixels();
  return static_cast<double>(
             std::count_if(counts.begin(), counts.end(),
                           [&](std::uint16_t c) { return c >= set.shape.frames / 2; })) /
         static_cast<double>(counts.size());
}

void ReportNightRate(benchmark::State& state, const NightSet& set, double motions) {
  state.counters["pixel_frames/s"] = benchmark::Counter(
      set.shape.PixelFrames() * motions, benchmark::Counter::kIsIterationInvariantRate,
      benchmark::Counter::kIs1000);
}

void BM_DenseFieldChain(benchmark::State& state) {
  NightSet set(state);
  for (auto _ : state) {
    for (int m = 0; m < kNightMotions; ++m) {
      set.SetMotion(m);
      set.engine.RunStackCountSpread();
      set.engine.RunStackMedianAbvSpread(7, false, false);
      set.engine.RunDetectorAbv();
    }
    benchmark::ClobberMemory();
  }
  if (set.engine.ErrorCode() != 0) state.SkipWithError("chain failed");
  ReportNightRate(state, set, kNightMotions);
}

// The chain as the tracker runs it: op 1 over the count-limits table, op 5, the detector.
// untimed: the motions once before the clock starts (kernels built, what the motions share made).
void RunTrackerChain(benchmark::State& state, NightSet& set, bool untimed = false) {
  VectorStack stack(set.engine);
  bool failed = false;
  const auto motions = [&] {
    for (int m = 0; m < kNightMotions; ++m) {
      set.SetMotion(m);
      failed |= stack.Run(70).empty();
    }
  };
  if (untimed) motions();
  for (auto _ : state) {
    motions();
    benchmark::ClobberMemory();
  }
  if (failed) state.SkipWithError("chain failed");
  ReportNightRate(state, set, kNightMotions);
}

void BM_DenseFieldTrackerChain(benchmark::State& state) {
  NightSet set(state);
  RunTrackerChain(state, set);
}

// The tracker's chain on the OpenCL device (the first one listed; PoCL runs on the processor's
// cores), a motion at a time as the tracker sends them there.
void BM_DenseFieldTrackerChainOpenCL(benchmark::State& state) {
  static DeviceOptions options;
  CSkyloomDlg owner;
  NightSet set(1, kNightShapes[state.range(0)], &owner);
  if (set.device.CpuMode()) {
    state.SkipWithError("no OpenCL device");
    return;
  }
  RunTrackerChain(state, set, true);
}

// The same motions in the tracker's batches.
void BM_DenseFieldTrackerBatch(benchmark::State& state) {
  NightSet set(state);
  VectorStack stack(set.engine);
  const std::int32_t size = stack.BatchSize();
  std::vector<MotionArrays> motions;
  for (int m = 0; m < kNightMotions; ++m)
    FillNightMotion(m, motions.emplace_back(set.shape.frames));
  bool failed = false;
  for (auto _ : state) {
    for (int m = 0; m < kNightMotions; m += size) {
      std::vector<const MotionArrays*> batch;
      for (int j = m; j < std::min(m + size, kNightMotions); ++j) batch.push_back(&motions[j]);
      failed |= stack.RunBatch(batch, 70).size() != batch.size();
    }
    benchmark::ClobberMemory();
  }
  if (failed) state.SkipWithError("batch failed");
  state.counters["batch"] = size;
  ReportNightRate(state, set, kNightMotions);
}

// Motion m of a grid of 16 x 16 motions 0.5 px per frame apart about (0, 0).
void FillGridMotion(int m, MotionArrays& arrays) {
  FillDrift(0.5 * (m % 16) - 3.75, 0.5 * (m / 16) - 3.75, arrays);
}

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The grid's motions through the tracker's queue, as a slice runs them; counts the hits and the
// CPU time the workers spend stacking.
class GridQueue final : public MotionQueueClient, private DetectorRowSink {
 public:
  explicit GridQueue(VectorStack& stack) : stack_(stack) {}
  // Four groups a worker at 8 threads, so that the last groups' ends count little.
  static constexpr int kMotions = 256;

  bool Next(QueuedMotion& motion) override {
    if (next_ == kMotions) return false;
    FillGridMotion(next_++, motion.arrays);
    return true;
  }
  bool Stack(std::int32_t lane, std::span<QueuedMotion* const> motions) override {
    const double c0 = ThreadCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    std::array<const MotionArrays*, MotionGroupRows::kMaxMotions> arrays{};
    for (std::size_t j = 0; j < motions.size(); ++j) arrays[j] = &motions[j]->arrays;
    stack_.RunGroup(*rows_[lane], std::span(arrays.data(), motions.size()), *this);
    busy_[lane] += ThreadCpuSeconds() - c0;
    inside_[lane] += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return true;
  }
  void Finished(QueuedMotion&) override {}
  void Hits(std::size_t, std::int32_t, std::span<const DetectorHit> hits) override {
    hits_ += static_cast<std::int64_t>(hits.size());
  }
  void Reset(int lanes, int w, int h) {
    next_ = 0;
    while (rows_.size() < static_cast<std::size_t>(lanes))
      rows_.push_back(std::make_unique<MotionGroupRows>(w, h));
    busy_.assign(lanes, 0.0);
    inside_.assign(lanes, 0.0);
  }
  // The workers' CPU seconds in the stacks, and their wall seconds there.
  double BusySeconds() const { return Sum(busy_); }
  double InsideSeconds() const { return Sum(inside_); }
  std::int64_t Hits() const { return hits_.load(); }

 private:
  VectorStack& stack_;
  int next_ = 0;
  std::vector<std::unique_ptr<MotionGroupRows>> rows_;
  std::vector<double> busy_, inside_;
  std::atomic<std::int64_t> hits_{0};

  static double Sum(const std::vector<double>& seconds) {
    double total = 0.0;
    for (double s : seconds) total += s;
    return total;
  }
};

// The tracker's queued path on the grid: pixel-frames per second, the workers' CPU time in the
// stacks over threads x wall (busy: below 1 where they wait or the system holds them back) and
// their wall time there over the same (in_stack: below 1 only where they wait for the queue).
void BM_DenseFieldTrackerQueue(benchmark::State& state) {
  NightSet set(state);
  VectorStack stack(set.engine);
  const int threads = static_cast<int>(state.range(0));
  if (!stack.PrepareGroups(70)) {
    state.SkipWithError("no queued path");
    return;
  }
  GridQueue queue(stack);
  std::vector<QueuedMotion> ring;
  for (int j = 0; j < threads * 32; ++j) ring.emplace_back(set.shape.frames);
  double wall = 0.0, busy = 0.0, inside = 0.0;
  for (auto _ : state) {
    queue.Reset(threads, set.shape.size, set.shape.size);
    const auto t0 = std::chrono::steady_clock::now();
    RunMotionQueue(CpuChunks{set.device.Workers(), threads}, MotionGroupRows::kMaxMotions, ring,
                   queue);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    busy += queue.BusySeconds();
    inside += queue.InsideSeconds();
  }
  state.counters["busy"] = busy / (threads * wall);
  state.counters["in_stack"] = inside / (threads * wall);
  state.counters["ms/motion"] =
      1000.0 * wall / (static_cast<double>(state.iterations()) * GridQueue::kMotions);
  state.counters["hits"] = static_cast<double>(queue.Hits()) / state.iterations();
  // Op 5's share of pixels on a few of the grid's motions, outside the timing.
  double share = 0.0;
  for (int m : {0, 17, 119, 136, 255}) {
    set.engine.SetMotionFiller(
        [m](const MotionRequest&, MotionArrays& a) { FillGridMotion(m, a); });
    set.engine.PrepareMotion();
    share += CountShare(set) / 5.0;
  }
  state.counters["count_share"] = share;
  ReportNightRate(state, set, GridQueue::kMotions);
}

void BM_DenseFieldOp5(benchmark::State& state) {
  NightSet set(state);
  set.SetMotion(3);
  state.counters["count_share"] = CountShare(set);
  for (auto _ : state) {
    set.engine.RunStackMedianAbvSpread(7, false, false);
    benchmark::ClobberMemory();
  }
  if (set.engine.ErrorCode() != 0) state.SkipWithError("op 5 failed");
  ReportNightRate(state, set, 1);
}

void BM_Op8AvgZero(benchmark::State& state) {
  RunOp(state, [](ComputeEngine& e) { e.RunStackAvgZero(30); });
}
void BM_Op43KSigmaRegularZero(benchmark::State& state) {
  RunOp(state, [](ComputeEngine& e) { e.RunStackKSigmaRegularZero(30, 4, 1.5f); });
}

// The machine's limit: the same bytes copied, and summed read-only, once per iteration, on
// threads over blocks of rows as the stacking bodies share them out.
constexpr std::size_t kRowsPerBlock = 64;

void OverBlocks(int threads, std::size_t count,
                const std::function<void(std::size_t, std::size_t)>& block) {
  const std::size_t rows = count / kWidth;
  const auto blocks = static_cast<int>((rows + kRowsPerBlock - 1) / kRowsPerBlock);
  static CpuThreadPool pool(platform::UsableCpuCount() - 1);
  std::atomic<int> next{0};
  pool.Run(threads, [&](int) {
    for (int b = next.fetch_add(1); b < blocks; b = next.fetch_add(1)) {
      const std::size_t from = b * kRowsPerBlock * kWidth;
      block(from, std::min(count, from + kRowsPerBlock * kWidth));
    }
  });
}

void BM_MemoryCopy(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(kPixelFrames);
  auto source = std::make_unique_for_overwrite<std::uint16_t[]>(count);
  auto target = std::make_unique_for_overwrite<std::uint16_t[]>(count);
  FillFrames({source.get(), count});
  std::memcpy(target.get(), source.get(), count * 2);
  const int threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    OverBlocks(threads, count, [&](std::size_t from, std::size_t to) {
      std::memcpy(target.get() + from, source.get() + from, (to - from) * 2);
    });
    benchmark::DoNotOptimize(target.get());
    benchmark::ClobberMemory();
  }
  ReportRate(state);
}

__attribute__((target_clones("avx2", "default"))) std::uint64_t SumRange(const std::uint16_t* v,
                                                                         std::size_t n) {
  std::uint32_t lanes[32] = {};
  std::uint64_t total = 0;
  for (std::size_t i = 0; i + 32 <= n;) {
    // 32-bit lanes hold 65536 sums of 16-bit values.
    const std::size_t stop = std::min(n - n % 32, i + 32 * 65536);
    for (; i < stop; i += 32)
      for (int j = 0; j < 32; ++j) lanes[j] += v[i + j];
    for (std::uint32_t& lane : lanes) total += std::exchange(lane, 0);
  }
  for (std::size_t i = n - n % 32; i < n; ++i) total += v[i];
  return total;
}

// Sums count values read-only on the threads of the argument once per iteration.
void SumReadOnly(benchmark::State& state, std::size_t count) {
  auto source = std::make_unique_for_overwrite<std::uint16_t[]>(count);
  FillFrames({source.get(), count});
  const int threads = static_cast<int>(state.range(0));
  std::atomic<std::uint64_t> sum{0};
  for (auto _ : state) {
    OverBlocks(threads, count, [&](std::size_t from, std::size_t to) {
      sum.fetch_add(SumRange(source.get() + from, to - from), std::memory_order_relaxed);
    });
    benchmark::DoNotOptimize(sum.load());
  }
}

void BM_MemorySum(benchmark::State& state) {
  SumReadOnly(state, static_cast<std::size_t>(kPixelFrames));
  ReportRate(state);
}

// The read-only loop over the bytes of each dense-field night.
void BM_NightMemorySum(benchmark::State& state) {
  const NightShape& shape = kNightShapes[state.range(1)];
  SumReadOnly(state, static_cast<std::size_t>(shape.PixelFrames()));
  state.counters["pixel_frames/s"] =
      benchmark::Counter(shape.PixelFrames(), benchmark::Counter::kIsIterationInvariantRate,
                         benchmark::Counter::kIs1000);
}

void Threads(benchmark::internal::Benchmark* b) {
  b->ArgName("threads")->Arg(1);
  const int all = platform::UsableCpuCount();
  if (all > 1) b->Arg(all);
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

// Threads 1 and 8 on the night of each shape.
void NightThreadsAndShapes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"threads", "night"})->ArgsProduct({{1, 8}, {0, 1}});
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_MemoryCopy)->Apply(Threads);
BENCHMARK(BM_MemorySum)->Apply(Threads);
BENCHMARK(BM_Op1CountSpread)->Apply(Threads);
BENCHMARK(BM_Op2MedianZero)->Apply(Threads);
BENCHMARK(BM_Op3MedianMotion)->Apply(Threads);
BENCHMARK(BM_Op5MedianAbvSpread)->Apply(Threads);
BENCHMARK(BM_NightMemorySum)->Apply(NightThreadsAndShapes);
BENCHMARK(BM_DenseFieldChain)->Apply(NightThreadsAndShapes);
BENCHMARK(BM_DenseFieldTrackerChain)->Apply(NightThreadsAndShapes);
BENCHMARK(BM_DenseFieldTrackerChainOpenCL)
    ->ArgName("night")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DenseFieldTrackerBatch)->Apply(NightThreadsAndShapes);
BENCHMARK(BM_DenseFieldTrackerQueue)->Apply(NightThreadsAndShapes);
BENCHMARK(BM_DenseFieldOp5)->Apply(NightThreadsAndShapes);
BENCHMARK(BM_Op8AvgZero)->Apply(Threads);
BENCHMARK(BM_Op43KSigmaRegularZero)->Apply(Threads);
