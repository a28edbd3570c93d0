// The tracking driver on a 40-frame 2048x2048 set with 252 trial motions (eight motion-step
// values in four quadrants), on the CPU path at 1 thread and at all threads and on the OpenCL
// device when one exists (PoCL runs on the same cores). TrackSlice reports motions and
// pixel-frame evaluations per second for the whole slice; VectorSplit runs the same per-motion
// steps and times the compute operations apart from the host-side detection scan, and counts
// heap allocations per motion on each side. DefaultSearch runs the whole opening search of a
// 15-frame 1024x1024 night limited to 2-25 "/min, every motion once, in parts that are timed
// and summed (search_s, the stacks each further part repeats taken off), or every eighth of 64
// parts, with the threads' busy share, and the same search on a night of 256x256 in one slice
// and in parts; the nights hold movers at a few rates and angles inside that range, and the
// search reports how many of them it found beside its detections. TrackerThreadUse runs that
// night's search on a slice with a few threads set and counts the threads that worked, the CPU
// seconds of each and the slice's seconds.

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "bench/search_movers.h"
#include "compute/compute_device.h"
#include "compute/opencl_devices.h"
#include "imagemodel/img_frame.h"
#include "platform/cpu_count.h"
#include "shell/skyloom_dlg.h"
#include "tests/simple_plate.h"
#include "tracker/adaptive_tracker_config.h"
#include "tracker/detection_spread.h"
#include "tracker/motion_steps.h"
#include "tracker/vector_stack.h"

namespace {

std::atomic<std::uint64_t> g_allocations{0};

}  // namespace

void* operator new(std::size_t bytes) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(bytes ? bytes : 1)) return p;
  throw std::bad_alloc();
}
// GCC pairs the replaced operators with the library's and warns about free().
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

namespace {

constexpr int kFrames = 40;
constexpr int kSize = 2048;
constexpr double kInterval = 120.0, kExposure = 60.0;
constexpr int kSources = 24;

struct SetShape {
  int frames, size;
  double interval;
  bool movers;  // the search's movers in place of the slow sources
};
constexpr SetShape kSliceSet{kFrames, kSize, kInterval, false};
constexpr SetShape kNightSet{15, 1024, 90.0, true};

int Threads() {
  return platform::UsableCpuCount();
}

// A data folder whose options give the CPU path every thread and send device sets to OpenCL.
class BenchOptions {
 public:
  BenchOptions() {
    folder_ = std::filesystem::temp_directory_path() /
              ("varnu_tracker_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / "cpu_only.conf", std::ios::binary).put(0);
    const std::int32_t threads = Threads();
    std::ofstream(folder_ / "cpu_only_num_threads.conf", std::ios::binary)
        .write(reinterpret_cast<const char*>(&threads), 4);
  }
  ~BenchOptions() { std::filesystem::remove_all(folder_); }
  // Other benchmarks point the data folder elsewhere; every set reads it again.
  void Apply() const { setenv("VARNU_DATA_DIR", folder_.c_str(), 1); }

 private:
  std::filesystem::path folder_;
};

std::vector<FrameSlot> Slots(const SetShape& shape) {
  std::vector<FrameSlot> slots(static_cast<std::size_t>(shape.frames));
  for (int k = 0; k < shape.frames; ++k) slots[k].obsTime = shape.interval * k;
  for (FrameSlot& slot : slots) slot.exposure = kExposure;
  return slots;
}

// The movers' paths on a night: those that keep clear of the search's cropped edge.
std::vector<search_movers::Path> MoverPaths(const SetShape& shape) {
  if (!shape.movers) return {};
  return search_movers::NightPaths(shape.size, Slots(shape), 40.0);
}

// Sky near 1000 with noise of about 10 (four uniform bytes), and faint sources moving along
// some of the trial motions, or the movers.
void FillFrames(ComputeDevice& device, const SetShape& shape) {
  std::uint32_t state = 2463534242u;
  for (auto& v : device.Frames()) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const int sum =
        int(state & 255) + int(state >> 8 & 255) + int(state >> 16 & 255) + int(state >> 24);
    v = static_cast<std::uint16_t>(1000 + (sum - 510) * 10 / 148);
  }
  if (shape.movers) {
    for (const search_movers::Path& path : MoverPaths(shape))
      for (int k = 0; k < shape.frames; ++k)
        search_movers::DrawMover(device.Frame(k), shape.size, path.x[k], path.y[k]);
    return;
  }
  static constexpr double kRates[] = {688.2, 371.4, 193.4, 130.7, -254.3, -156.0};
  const double scale = shape.size / static_cast<double>(kSize);
  for (int s = 0; s < kSources; ++s) {
    const double x0 = (200 + (s % 6) * 300) * scale, y0 = (200 + (s / 6) * 400) * scale;
    const double rx = kRates[s % 6] / scale, ry = kRates[(s + 2) % 6] / scale;
    for (int k = 0; k < shape.frames; ++k) {
      const double t = kInterval * k * scale;
      const int cx = static_cast<int>(x0 + t / rx), cy = static_cast<int>(y0 + t / ry);
      std::span<std::uint16_t> frame = device.Frame(k);
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
          const int peak = (dx == 0 && dy == 0) ? 90 : (std::abs(dx) + std::abs(dy) == 1 ? 55 : 15);
          frame[static_cast<std::size_t>(cy + dy) * shape.size + cx + dx] += peak;
        }
    }
  }
}

TrackerParams BenchSearch(int threads = Threads()) {
  TrackerParams p;
  p.Granularity = 67;
  p.RateStart = 117.0;  // with a 2 px step: 7 motion-step values and zero motion
  p.RateStop = 999999.0;
  p.Step = 2.0;
  p.CropEdges = 1;
  p.CropPixels = 30;
  p.MinTravel = 0.0;  // every vector is stacked
  p.Multithreading = 1;
  p.Threads = threads;
  return p;
}

// The opening search of a night: the window's standard step and granularity, the fastest rate
// from the speed limit, limited to 2-25 "/min at 1 "/px.
TrackerParams NightSearch(int threads) {
  TrackerParams p;
  p.Granularity = kStandardGranularity;
  p.RateStart = ArcsecPerMinuteToRate(25.0, 1.0);
  p.RateStop = 1e12;
  p.Step = kStandardStep;
  p.LimitSpeed = 1;
  p.SpeedMin = 2.0;
  p.SpeedMax = 25.0;
  p.PAMin = 0.0;
  p.PAMax = 360.0;
  p.CropEdges = 1;
  p.CropPixels = 30;
  p.Multithreading = 1;
  p.Threads = threads;
  return p;
}

struct BenchSet {
  BenchSet(bool onDevice, const SetShape& shape, const TrackerParams& params)
      : device(&owner), pixelFrames(double(shape.frames) * shape.size * shape.size) {
    owner.trackerParams = params;
    const auto bytes = std::uint64_t(shape.frames) * shape.size * shape.size * 2;
    ok = device.Init(bytes, shape.frames, shape.size, shape.size, !onDevice) &&
         device.CpuMode() != onDevice;
    if (!ok) return;
    FillFrames(device, shape);
    device.UpdateDeviceBuffer();
    first.AttachDevice(&device);
    first.SetSize(shape.size, shape.size);
    first.SetOwner(&owner);
    first.minThreshold = 70;
    first.plateSolution() = varnu::test::SimplePlate(shape.size / 2.0, shape.size / 2.0, 10, 20);
    first.SetPlateSolutionValid(true);
    first.UpdatePlateGeometry();
    first.AllocFrameSlots(shape.frames);
    const std::vector<FrameSlot> times = Slots(shape);
    for (int k = 0; k < shape.frames; ++k) {
      FrameSlot& slot = first.frameSlots()[k];
      slot = times[k];
      slot.pixels = device.Frame(k).data();
    }
    paths = MoverPaths(shape);
    const TrackerParams& p = owner.trackerParams;
    for (const MotionStep& s : BuildMotionSteps(first, p.Granularity, p.RateStart, p.Step))
      rates.push_back(s.rate);
    vectors = p.LimitSpeed ? CountMotionVectors(first, false, p.Granularity, p.RateStart, p.Step,
                                                {true, p.SpeedMin, p.SpeedMax, false, 0, 360})
                           : 4 * static_cast<int>(rates.size() * rates.size()) - 4;
  }

  CSkyloomDlg owner;
  ComputeDevice device;
  double pixelFrames;
  ImgFrame first;  // released before the device
  std::vector<double> rates;
  int vectors = 0;
  std::vector<search_movers::Path> paths;
  bool ok = false;
};

// With VARNU_BENCH_DETECTIONS naming a folder, a run's detections are appended to name.det
// there (the list's bytes), so that the lists of two builds can be compared.
void KeepDetections(const std::string& name, std::span<const DetectionRecord> list) {
  const char* folder = std::getenv("VARNU_BENCH_DETECTIONS");
  if (!folder || !*folder) return;
  const std::vector<unsigned char> bytes = EncodeDetectionList(list);
  std::ofstream(std::filesystem::path(folder) / (name + ".det"), std::ios::binary | std::ios::app)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

bool DeviceAvailable() {
  int count = 0;
  return CountOpenCLGpuDevices(count) && count > 0;
}

bool Prepare(benchmark::State& state, std::unique_ptr<BenchSet>& set,
             const SetShape& shape = kSliceSet, const TrackerParams& params = BenchSearch()) {
  static BenchOptions options;
  options.Apply();
  const bool onDevice = state.range(0) != 0;
  if (onDevice && !DeviceAvailable()) {
    state.SkipWithError("no OpenCL device");
    return false;
  }
  set = std::make_unique<BenchSet>(onDevice, shape, params);
  if (!set->ok) state.SkipWithError("set not created");
  return set->ok;
}

void BM_TrackSlice(benchmark::State& state) {
  std::unique_ptr<BenchSet> set;
  if (!Prepare(state, set, kSliceSet, BenchSearch(static_cast<int>(state.range(1))))) return;
  std::size_t detections = 0;
  for (auto _ : state) {
    std::unique_ptr<ImgFrame> slice = set->first.Clone();
    slice->TrackSlice(set->owner, -1, 1);
    detections = slice->detections.size();
    KeepDetections(
        "TrackSlice_" + std::to_string(state.range(0)) + "_" + std::to_string(state.range(1)),
        slice->detections);
  }
  state.counters["motions"] = set->vectors;
  state.counters["motions/s"] =
      benchmark::Counter(set->vectors, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["pixel_frames/s"] = benchmark::Counter(
      set->vectors * set->pixelFrames, benchmark::Counter::kIsIterationInvariantRate,
      benchmark::Counter::kIs1000);
  state.counters["detections"] = static_cast<double>(detections);
}

// CPU seconds of each thread of this process, by thread id.
std::map<long, double> ThreadCpuSeconds() {
  std::map<long, double> seconds;
  const double tick = static_cast<double>(::sysconf(_SC_CLK_TCK));
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::ifstream in(task.path() / "stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int k = 3; k <= 15 && fields >> field; ++k) {
      if (k == 14) utime = std::stod(field);
      if (k == 15) stime = std::stod(field);
    }
    seconds[std::stol(task.path().filename().string())] = (utime + stime) / tick;
  }
  return seconds;
}

// The nights of the default search: the whole one and one of a sixteenth of its pixels with the
// same frame times, plate and motions, whose search runs here in minutes.
constexpr SetShape kNights[] = {kNightSet,
                                {kNightSet.frames, kNightSet.size / 4, kNightSet.interval, true}};

void BM_DefaultSearch(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  std::unique_ptr<BenchSet> set;
  const SetShape& night = kNights[state.range(1)];
  if (!Prepare(state, set, night, NightSearch(Threads()))) return;
  const auto parts = static_cast<std::int32_t>(state.range(2));
  const auto every = static_cast<std::int32_t>(state.range(3));
  double seconds = 0.0, longest = 0.0, stacks = 0.0;
  DetectionList detections;
  std::int64_t motions = 0;
  std::map<long, double> used;
  for (auto _ : state) {
    seconds = longest = 0.0;
    detections.clear();
    used.clear();
    set->owner.trackingProgress.Reset();
    // Every part takes its own share of the inner motion steps; together they try every motion
    // once (every 'every'th part only, for a fraction of the search). Each part stacks the
    // median and spread again, as a slice of the tracker does.
    for (std::int32_t k = 0; k < parts; k += every) {
      std::unique_ptr<ImgFrame> part = set->first.Clone();
      const std::map<long, double> before = ThreadCpuSeconds();
      const Clock::time_point t0 = Clock::now();
      part->TrackSlice(set->owner, parts > 1 ? k : -1, parts);
      const double s = std::chrono::duration<double>(Clock::now() - t0).count();
      for (const auto& [id, cpu] : ThreadCpuSeconds()) {
        const auto at = before.find(id);
        used[id] += cpu - (at == before.end() ? 0.0 : at->second);
      }
      seconds += s;
      longest = std::max(longest, s);
      detections.insert(detections.end(), part->detections.begin(), part->detections.end());
      KeepDetections(
          "DefaultSearch_" + std::to_string(state.range(1)) + "_" + std::to_string(parts),
          part->detections);
    }
    motions = set->owner.trackingProgress.Done();
    std::unique_ptr<ImgFrame> frame = set->first.Clone();
    const Clock::time_point t0 = Clock::now();
    frame->ComputeMedianStack();
    frame->ComputeSpreadStack();
    stacks = std::chrono::duration<double>(Clock::now() - t0).count();
  }
  state.counters["motions"] = static_cast<double>(motions);
  state.counters["limited"] = set->vectors;
  state.counters["parts_s"] = seconds;
  state.counters["longest_part_s"] = longest;
  state.counters["stacks_s"] = stacks;
  // A search in one slice stacks once.
  const std::int32_t run = (parts + every - 1) / every;
  state.counters["search_s"] = seconds - (run - 1) * stacks;
  state.counters["detections"] = static_cast<double>(detections.size());
  // The identity check of a tracker change: the movers found stay the same.
  state.counters["movers"] = static_cast<double>(set->paths.size());
  state.counters["movers_found"] =
      search_movers::Found(set->paths, detections, set->first.frameSlots());
  // The CPU time of the threads over the threads x the parts' wall time, and that of the
  // least busy of the set's busiest threads over the parts' wall time.
  std::vector<double> busiest;
  double total = 0.0;
  for (const auto& [id, cpu] : used) busiest.push_back(cpu), total += cpu;
  std::sort(busiest.rbegin(), busiest.rend());
  const auto threads = static_cast<std::size_t>(Threads());
  state.counters["busy"] = total / (static_cast<double>(threads) * seconds);
  state.counters["least_busy"] =
      busiest.size() >= threads && seconds > 0.0 ? busiest[threads - 1] / seconds : 0.0;
}

// CPU time of every thread of the process: on a loaded machine it shows the work apart from
// the waiting.
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

constexpr int kQuadrants[4][2] = {{1, 1}, {-1, -1}, {-1, 1}, {1, -1}};

void BM_VectorSplit(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  std::unique_ptr<BenchSet> set;
  if (!Prepare(state, set)) return;
  std::unique_ptr<ImgFrame> slice = set->first.Clone();
  slice->ComputeMedianStack();
  slice->ComputeSpreadStack();
  ComputeEngine& engine = slice->engine();
  engine.SetCpuThreadCount(static_cast<int>(state.range(1)));
  MotionArrays& arrays = engine.CreateMotionArrays();
  DetectionScanSet scan;
  scan.frames = set->device.Frames();
  scan.width = scan.height = kSize;
  scan.frameCount = kFrames;
  scan.median = slice->GetMedianStack();
  scan.spread = slice->GetSpreadStack();
  scan.slots = slice->frameSlots();
  scan.referenceTimeMode = set->owner.stackReferenceTime;
  scan.xFrom = scan.yFrom = 30;
  scan.xTo = scan.yTo = kSize - 30;
  SpreadScratch scratch(kFrames);
  DetectionList detections;
  detections.reserve(1 << 20);
  VectorStack stack(engine);
  double opsSeconds = 0.0, hostSeconds = 0.0, opsCpuSeconds = 0.0;
  std::uint64_t opsAllocations = 0, hostAllocations = 0, motions = 0;
  for (auto _ : state) {
    detections.clear();
    for (const auto& sign : kQuadrants)
      for (double b : set->rates)
        for (double a : set->rates) {
          const std::array<double, 4> rates = {sign[0] * b, sign[1] * a, sign[0] * b, sign[1] * a};
          if (std::abs(rates[0]) >= kNoMotionThreshold && std::abs(rates[1]) >= kNoMotionThreshold)
            continue;
          const std::uint64_t a0 = g_allocations.load();
          const double c0 = ProcessCpuSeconds();
          const Clock::time_point t0 = Clock::now();
          engine.SetMotionParameters(rates);
          engine.SetReferenceTimeMode(set->owner.stackReferenceTime);
          engine.FillMotionArrays(arrays);
          const std::span<const std::uint16_t> detector = stack.Run(slice->minThreshold);
          const Clock::time_point t1 = Clock::now();
          opsCpuSeconds += ProcessCpuSeconds() - c0;
          const std::uint64_t a1 = g_allocations.load();
          CollectDetections(scan, arrays, rates, detector, detections, scratch);
          const Clock::time_point t2 = Clock::now();
          hostAllocations += g_allocations.load() - a1;
          opsAllocations += a1 - a0;
          opsSeconds += std::chrono::duration<double>(t1 - t0).count();
          hostSeconds += std::chrono::duration<double>(t2 - t1).count();
          ++motions;
        }
  }
  state.counters["motions/s"] =
      benchmark::Counter(static_cast<double>(motions) / (opsSeconds + hostSeconds));
  state.counters["pixel_frames/s"] = benchmark::Counter(
      static_cast<double>(motions) * set->pixelFrames / (opsSeconds + hostSeconds),
      benchmark::Counter::kDefaults, benchmark::Counter::kIs1000);
  state.counters["ops_ms/motion"] = opsSeconds * 1000.0 / static_cast<double>(motions);
  state.counters["ops_cpu_ms/motion"] = opsCpuSeconds * 1000.0 / static_cast<double>(motions);
  state.counters["host_ms/motion"] = hostSeconds * 1000.0 / static_cast<double>(motions);
  state.counters["host_share"] = hostSeconds / (opsSeconds + hostSeconds);
  state.counters["ops_allocs/motion"] =
      static_cast<double>(opsAllocations) / static_cast<double>(motions);
  state.counters["host_allocs/motion"] =
      static_cast<double>(hostAllocations) / static_cast<double>(motions);
  state.counters["detections"] = static_cast<double>(detections.size());
}

// The tracker stage of a 15-frame 1024x1024 night with the thread count of the argument set
// while the set's pool holds a worker a core, sampled on one slice of the search: how many
// threads worked (a quarter of the busiest one's CPU time or more), the busiest one's CPU seconds
// against the mean of the others, the slice's wall seconds and the share of it the set threads
// were busy.
void BM_TrackerThreadUse(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  std::unique_ptr<BenchSet> set;
  if (!Prepare(state, set, kNightSet, NightSearch(static_cast<int>(state.range(1))))) return;
  constexpr std::int32_t kSlices = 400;
  double wall = 0.0;
  std::map<long, double> used;
  for (auto _ : state) {
    std::unique_ptr<ImgFrame> slice = set->first.Clone();
    slice->ComputeMedianStack();
    slice->ComputeSpreadStack();
    const std::map<long, double> before = ThreadCpuSeconds();
    const Clock::time_point t0 = Clock::now();
    slice->TrackSlice(set->owner, 0, kSlices);
    wall += std::chrono::duration<double>(Clock::now() - t0).count();
    for (const auto& [id, seconds] : ThreadCpuSeconds()) {
      const auto at = before.find(id);
      used[id] += seconds - (at == before.end() ? 0.0 : at->second);
    }
  }
  double busiest = 0.0, total = 0.0;
  int working = 0;
  for (const auto& [id, seconds] : used) {
    busiest = std::max(busiest, seconds);
    total += seconds;
  }
  for (const auto& [id, seconds] : used) working += seconds >= 0.25 * busiest ? 1 : 0;
  state.counters["threads_working"] = working;
  state.counters["busiest_cpu_s"] = busiest;
  state.counters["others_mean_cpu_s"] = working > 1 ? (total - busiest) / (working - 1) : 0.0;
  state.counters["total_cpu_s"] = total;
  state.counters["slice_s"] = wall;
  // The CPU time of all threads over the set threads x the slice's wall time.
  state.counters["busy"] = total / (static_cast<double>(state.range(1)) * wall);
}

// Arguments: 0 the CPU path or 1 the OpenCL device, then the CPU threads.
void Paths(benchmark::internal::Benchmark* b) {
  b->ArgNames({"opencl", "threads"})->Args({0, 1})->Args({0, Threads()})->Args({1, Threads()});
  b->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
}

BENCHMARK(BM_TrackSlice)->Apply(Paths);
// Arguments: the CPU path, the tracker's threads.
BENCHMARK(BM_TrackerThreadUse)
    ->ArgNames({"opencl", "threads"})
    ->Args({0, 3})
    ->Args({0, Threads()})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_VectorSplit)->Apply(Paths);
// Arguments: the CPU path, the night (0 whole, 1 a sixteenth of its pixels), the parts the
// search runs in (1: one slice), and every how many of them run (1: all; 8: an eighth of the
// motions, spread over the search).
BENCHMARK(BM_DefaultSearch)
    ->ArgNames({"opencl", "night", "parts", "every"})
    ->Args({0, 1, 1, 1})
    ->Args({0, 1, 8, 1})
    ->Args({0, 0, 8, 1})
    ->Args({0, 0, 64, 8})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
