// Stacking operations on a 40-frame 2048x2048 set at 1 thread and at all threads, in
// pixel-frames per second, beside a plain copy of the same bytes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <thread>
#include <utility>
#include <vector>

#include "compute/compute_device.h"
#include "compute/compute_engine.h"
#include "compute/cpu_thread_pool.h"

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
  static CpuThreadPool pool(static_cast<int>(std::thread::hardware_concurrency()) - 1);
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

void BM_MemorySum(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(kPixelFrames);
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
  ReportRate(state);
}

void Threads(benchmark::internal::Benchmark* b) {
  b->ArgName("threads")->Arg(1);
  const int all = static_cast<int>(std::thread::hardware_concurrency());
  if (all > 1) b->Arg(all);
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_MemoryCopy)->Apply(Threads);
BENCHMARK(BM_MemorySum)->Apply(Threads);
BENCHMARK(BM_Op1CountSpread)->Apply(Threads);
BENCHMARK(BM_Op2MedianZero)->Apply(Threads);
BENCHMARK(BM_Op3MedianMotion)->Apply(Threads);
BENCHMARK(BM_Op5MedianAbvSpread)->Apply(Threads);
BENCHMARK(BM_Op8AvgZero)->Apply(Threads);
BENCHMARK(BM_Op43KSigmaRegularZero)->Apply(Threads);
