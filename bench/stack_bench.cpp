// Stacking operations on a 40-frame 2048x2048 set at 1 thread and at all threads, in
// pixel-frames per second, beside a plain copy of the same bytes. The dense-field cases run the
// tracker's per-motion chain (ops 1 and 5, then the detector) on star fields of 15 frames of
// 1024x1024, 40 of 2048x2048 and 15 of 2048x2048, whose stars move with each frame's seeing and
// pointing, over motions 0.5 px per frame apart at the minimum threshold a run picks there, at
// 1 and 8 threads: through the engine's ops, the tracker's chain, its batches and its queue of
// motions (with the share of the wall time the workers were busy, the share of the pixels op 5
// evaluates and the read-only loop over the same bytes), beside the read-only loop over each
// night's bytes; the tracker's chain also on the OpenCL device. SampleNightCountShare measures
// op 5's share of pixels on the sample night.

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "bench/opencl_data_folder.h"
#include "bench/star_field_night.h"
#include "compute/compute_device.h"
#include "compute/compute_engine.h"
#include "compute/cpu_thread_pool.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/img_frame_set_loader.h"
#include "platform/cpu_count.h"
#include "shell/skyloom_dlg.h"
#include "tools/sample_night/sample_night.h"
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
// The machine's limit: bytes copied or summed read-only on threads over blocks of rows as the
// stacking bodies share them out.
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

// Pixel-frames per second of the read-only loop over the frames on the threads: the best of
// a few passes.
double ReadLoopRate(std::span<const std::uint16_t> frames, int threads) {
  double best = 0.0;
  std::atomic<std::uint64_t> sum{0};
  for (int pass = 0; pass < 20; ++pass) {
    const auto t0 = std::chrono::steady_clock::now();
    OverBlocks(threads, frames.size(), [&](std::size_t from, std::size_t to) {
      sum.fetch_add(SumRange(frames.data() + from, to - from), std::memory_order_relaxed);
    });
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    best = std::max(best, static_cast<double>(frames.size()) / s);
  }
  benchmark::DoNotOptimize(sum.load());
  return best;
}

// The star-field nights: 15 frames of 1024x1024, 40 of 2048x2048 and 15 of 2048x2048 (beyond
// the last-level cache).
using star_night::NightShape;
constexpr NightShape kNightShapes[] = {{15, 1024}, {40, 2048}, {15, 2048}};
constexpr int kNightMotions = 8;

// Motion m of the chain: (0.5 m + 0.25, 0.25 m - 0.75) px per frame.
void FillNightMotion(int m, MotionArrays& arrays) {
  star_night::FillDrift(0.5 * m + 0.25, 0.25 * m - 0.75, arrays);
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
    star_night::FillStarNight(device, shape);
    if (owner) device.UpdateDeviceBuffer();
    engine.SetDevice(&device);
    engine.SetCpuThreadCount(threads);
    engine.SetRunMode(owner ? RunMode::Automatic : RunMode::Cpu);
    engine.SetFrameMask({});
    engine.Params().regionMode = 1;
    engine.Params().flag = 0;
    engine.GetMedianBuffer();
    engine.GetSpreadBuffer();
    // The threshold a run picks there, which leaves op 5 most of the pixels as on a real night.
    minThreshold = star_night::RunMinThreshold(device);
    engine.Params().countThreshold = VectorCountThreshold(minThreshold);
  }
  void SetMotion(int m) {
    engine.SetMotionFiller([m](const MotionRequest&, MotionArrays& a) { FillNightMotion(m, a); });
    engine.PrepareMotion();
  }

  NightShape shape;
  ComputeDevice device;
  ComputeEngine engine;
  std::uint16_t minThreshold = 0;
};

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
      failed |= stack.Run(set.minThreshold).empty();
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
      failed |= stack.RunBatch(batch, set.minThreshold).size() != batch.size();
    }
    benchmark::ClobberMemory();
  }
  if (failed) state.SkipWithError("batch failed");
  state.counters["batch"] = size;
  ReportNightRate(state, set, kNightMotions);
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
    star_night::FillGridMotion(next_++, motion.arrays);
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
  if (!stack.PrepareGroups(set.minThreshold)) {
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
  // The workers' CPU time a pixel-frame: steadier than the rate where the machine is shared.
  state.counters["cpu_ns/pixel_frame"] =
      1e9 * busy / (set.shape.PixelFrames() * GridQueue::kMotions * state.iterations());
  state.counters["ms/motion"] =
      1000.0 * wall / (static_cast<double>(state.iterations()) * GridQueue::kMotions);
  state.counters["hits"] = static_cast<double>(queue.Hits()) / state.iterations();
  // Outside the timing: op 5's share of pixels on a few of the grid's motions, and the
  // read-only loop over the night's bytes on the same threads.
  state.counters["count_share"] = star_night::GridRegionShare(set.engine);
  state.counters["min_threshold"] = set.minThreshold;
  const double read = ReadLoopRate(set.device.Frames(), threads);
  state.counters["read_loop/s"] =
      benchmark::Counter(read, benchmark::Counter::kDefaults, benchmark::Counter::kIs1000);
  state.counters["of_read_loop"] =
      set.shape.PixelFrames() * GridQueue::kMotions * state.iterations() / wall / read;
  ReportNightRate(state, set, GridQueue::kMotions);
}

// The sample night of 15 frames of 1024x1024 searched at 2-25 "/min, loaded from its files as
// a run loads them: op 5's share of pixels measured as on the star-field nights, at the
// minimum threshold an automatic run picks there.
void BM_SampleNightCountShare(benchmark::State& state) {
  namespace fs = std::filesystem;
  std::string made = (fs::temp_directory_path() / "varnu_sample_share_XXXXXX").string();
  if (!::mkdtemp(made.data())) return state.SkipWithError("no folder for the sample night");
  const fs::path folder = made;
  SampleNightOptions options;
  options.frames = 15;
  options.speedStart = 2.0;
  options.speedStop = 25.0;
  options.withSolution = true;
  std::string error;
  const std::optional<SampleNight> night = WriteSampleNight(folder / "night", options, error);
  if (!night) return state.SkipWithError(error.c_str());
  const int frames = options.frames, w = options.width, h = options.height;
  ComputeDevice device;
  device.Init(std::uint64_t(frames) * w * h * 2, frames, w, h, true);
  std::vector<std::unique_ptr<ImgFrame>> owned;
  std::vector<ImgFrame*> loaded;
  for (int k = 0; k < frames; ++k) {
    owned.push_back(std::make_unique<ImgFrame>());
    owned.back()->AttachDevice(&device);
    loaded.push_back(owned.back().get());
  }
  const std::vector<std::int32_t> codes = LoadImgFrameSet(loaded, night->frames, {}, 6);
  fs::remove_all(folder);
  if (std::count(codes.begin(), codes.end(), ImgFrame::kLoaded) != frames)
    return state.SkipWithError("night not loaded");
  const std::uint16_t minThreshold = star_night::RunMinThreshold(device);
  ComputeEngine engine;
  engine.SetDevice(&device);
  engine.SetCpuThreadCount(static_cast<int>(state.range(0)));
  engine.SetRunMode(RunMode::Cpu);
  engine.SetFrameMask({});
  engine.Params().countThreshold = VectorCountThreshold(minThreshold);
  double share = 0.0;
  for (auto _ : state) share = star_night::GridRegionShare(engine);
  state.counters["min_threshold"] = minThreshold;
  state.counters["count_share"] = share;
}

void BM_DenseFieldOp5(benchmark::State& state) {
  NightSet set(state);
  set.SetMotion(3);
  state.counters["count_share"] = star_night::RegionShare(set.engine);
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
  b->ArgNames({"threads", "night"})->ArgsProduct({{1, 8}, {0, 1, 2}});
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
BENCHMARK(BM_SampleNightCountShare)
    ->ArgName("threads")
    ->Arg(8)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_Op8AvgZero)->Apply(Threads);
BENCHMARK(BM_Op43KSigmaRegularZero)->Apply(Threads);
