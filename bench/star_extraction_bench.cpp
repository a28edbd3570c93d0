// Star extraction of one 4096x4096 frame with 2000 Gaussian stars (sky 1000, noise 10): the
// internal extractor on the CPU (1 and all threads) and on the OpenCL device, at full
// resolution and downsampled by 4, the simplexy path, and SEP's background and extraction
// (python3-sep, timed inside python) on the same pixels in the same run. Counters: "stars" found,
// "matched" of the 2000 generated ones within 1.5 px, "matched_1px" within 1 px, "sep_ms" SEP's
// median time and "vs_sep" SEP's time over ours (above 1: faster than SEP).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "astrometry/internal_star_extractor.h"
#include "astrometry/source_detection.h"
#include "astrometry/test_star_field.h"
#include "bench/opencl_data_folder.h"
#include "compute/compute_device.h"
#include "compute/compute_engine.h"
#include "platform/cpu_count.h"
#include "shell/skyloom_dlg.h"

namespace {

namespace fs = std::filesystem;
using varnu::test::TestStar;

constexpr int kSide = 4096;
constexpr int kStars = 2000;
constexpr double kMatchReach = 1.5;
constexpr double kCloseReach = 1.0;
constexpr int kSepRuns = 5;

struct Point {
  double x, y;
};

struct BenchFrame {
  std::vector<TestStar> stars;
  std::vector<std::uint16_t> pixels;
};

const BenchFrame& Frame() {
  static const BenchFrame frame = [] {
    BenchFrame f;
    std::mt19937 random(20261215);
    std::uniform_real_distribution<double> place(20.0, kSide - 20.0), brightness(4.5, 9.9);
    for (int i = 0; i < kStars; ++i)
      f.stars.push_back({place(random), place(random), std::exp(brightness(random))});
    const varnu::test::TestFrame field = varnu::test::StarField(kSide, kSide, f.stars, 77, 1.6);
    f.pixels.assign(field.view().pixels.begin(), field.view().pixels.end());
    return f;
  }();
  return frame;
}

// Generated stars with a found point within reach; found points are in pixel-index coordinates.
int Matched(std::vector<Point> found, double reach) {
  std::sort(found.begin(), found.end(), [](const Point& a, const Point& b) { return a.y < b.y; });
  int matched = 0;
  for (const TestStar& s : Frame().stars) {
    auto it = std::lower_bound(found.begin(), found.end(), s.y - reach,
                               [](const Point& p, double y) { return p.y < y; });
    for (; it != found.end() && it->y <= s.y + reach; ++it)
      if (std::hypot(it->x - s.x, it->y - s.y) <= reach) {
        ++matched;
        break;
      }
  }
  return matched;
}

// ---- SEP, run once by python on the frame's raw pixels ----

struct SepResult {
  double medianSeconds = 0;
  std::vector<Point> objects;
};

constexpr const char* kSepScript = R"(import sys, time
import numpy as np
import sep
w, h, runs = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
data = np.fromfile(sys.argv[1], dtype=np.uint16).reshape(h, w).astype(np.float32)
times = []
for _ in range(runs):
    start = time.perf_counter()
    bkg = sep.Background(data)
    objects = sep.extract(data - bkg, 3.0, err=bkg.globalrms)
    times.append(time.perf_counter() - start)
print(sorted(times)[len(times) // 2])
for o in objects:
    print(o['x'], o['y'])
)";

std::optional<SepResult> RunSep() {
  const fs::path dir =
      fs::temp_directory_path() / ("varnu_star_extraction_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::vector<std::uint16_t>& pixels = Frame().pixels;
  std::ofstream(dir / "frame.raw", std::ios::binary)
      .write(reinterpret_cast<const char*>(pixels.data()),
             static_cast<std::streamsize>(pixels.size() * sizeof(std::uint16_t)));
  std::ofstream(dir / "sep_extract.py") << kSepScript;
  const std::string command = "/usr/bin/python3 '" + (dir / "sep_extract.py").string() + "' '" +
                              (dir / "frame.raw").string() + "' " + std::to_string(kSide) + " " +
                              std::to_string(kSide) + " " + std::to_string(kSepRuns) +
                              " 2>/dev/null";
  std::string output;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
      output.append(chunk, n);
    if (::pclose(pipe) != 0) output.clear();
  }
  fs::remove_all(dir);
  std::istringstream in(output);
  SepResult result;
  if (!(in >> result.medianSeconds)) return std::nullopt;
  for (Point p; in >> p.x >> p.y;) result.objects.push_back(p);
  return result;
}

const std::optional<SepResult>& Sep() {
  static const std::optional<SepResult> result = RunSep();
  return result;
}

void ReportAgainstSep(benchmark::State& state, double seconds, const std::vector<Point>& found) {
  state.counters["stars"] = static_cast<double>(found.size());
  state.counters["matched"] = Matched(found, kMatchReach);
  state.counters["matched_1px"] = Matched(found, kCloseReach);
  if (const auto& sep = Sep()) {
    state.counters["sep_ms"] = sep->medianSeconds * 1e3;
    state.counters["vs_sep"] = sep->medianSeconds / seconds;
  }
}

// Runs extract until the loop ends; the result of the last run is reported.
template <class Extract>
void Measure(benchmark::State& state, Extract extract) {
  std::vector<Point> found = extract();  // warm-up: kernels built, buffers made
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    found = extract();
    benchmark::DoNotOptimize(found.data());
  }
  if (state.error_occurred()) return;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
      static_cast<double>(state.iterations());
  ReportAgainstSep(state, seconds, found);
}

// ---- ours ----

void BM_InternalExtractor(benchmark::State& state) {
  const bool onDevice = state.range(0) != 0;
  const BenchFrame& f = Frame();
  std::optional<DeviceOptions> options;
  if (onDevice) options.emplace();
  CSkyloomDlg owner;
  ComputeDevice device(onDevice ? &owner : nullptr);
  if (!device.Init(f.pixels.size() * 2, 1, kSide, kSide, !onDevice) ||
      (onDevice && device.CpuMode())) {
    state.SkipWithError("no OpenCL device");
    return;
  }
  std::copy(f.pixels.begin(), f.pixels.end(), device.Frame(0).begin());
  device.UpdateDeviceBuffer();
  device.SetCpuThreadCount(static_cast<int>(state.range(1)));
  ComputeEngine engine;
  engine.SetDevice(&device);
  const auto factor = static_cast<std::int32_t>(state.range(2));
  Measure(state, [&] {
    std::vector<Point> found;
    for (const StarMeasurement& s :
         RunInternalExtractor(engine, device.Frame(0), kSide, kSide, 0, factor, factor == 1, true)
             .value_or(std::vector<StarMeasurement>{}))
      found.push_back({s.x - 0.5, s.y - 0.5});
    return found;
  });
}

// One thread: the library keeps state of its own, so runs take turns.
void BM_SimplexySources(benchmark::State& state) {
  const BenchFrame& f = Frame();
  Measure(state, [&] {
    std::vector<DetectedSource> sources;
    if (DetectSources(f.pixels, kSide, kSide, 1, sources) != 0) state.SkipWithError("failed");
    std::vector<Point> found;
    for (const DetectedSource& s : sources) found.push_back({s.x - 0.5, s.y - 0.5});
    return found;
  });
}

// SEP's own median time of its runs in the python process.
void BM_SepExtract(benchmark::State& state) {
  const auto& sep = Sep();
  if (!sep) {
    state.SkipWithError("SEP is not installed (Debian package python3-sep)");
    return;
  }
  for (auto _ : state) state.SetIterationTime(sep->medianSeconds);
  ReportAgainstSep(state, sep->medianSeconds, sep->objects);
}

// Full resolution on 1 and all threads and on the device, and downsampled by 4 as for the
// alignment's polygon stars.
void Paths(benchmark::internal::Benchmark* b) {
  const int all = platform::UsableCpuCount();
  b->ArgNames({"opencl", "threads", "factor"})->Args({0, 1, 1});
  if (all > 1) b->Args({0, all, 1});
  b->Args({1, all, 1})->Args({0, all, 4})->Args({1, all, 4});
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_InternalExtractor)->Apply(Paths);
BENCHMARK(BM_SimplexySources)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SepExtract)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
