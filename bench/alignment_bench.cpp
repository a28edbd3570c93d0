// Alignment of 40 star fields of 2048x2048, each target rotated (within 1 degree) and shifted
// (within 3 px) from the first: the whole "Star match" run (extraction, matching, resampling)
// and the registration resampling alone with the same transforms, bilinear (interp:100) and
// Lanczos-3 (interp:102), 1 and 4 threads, on the CPU and the OpenCL device, in frames of the
// set per second. "misfit" is the targets' mean absolute difference from the first frame after the
// last run ("misfit_before" before any). "resample_share" of an alignment row is the resampling
// row's time per run over the alignment's, taken from the resampling rows run before it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <span>
#include <thread>
#include <tuple>
#include <vector>

#include "astrometry/align2_engine.h"
#include "astrometry/align_settings.h"
#include "astrometry/test_star_field.h"
#include "bench/opencl_data_folder.h"
#include "compute/compute_buffer.h"
#include "compute/compute_device.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/pixel_interpolators.h"
#include "platform/cpu_count.h"
#include "shell/skyloom_dlg.h"

namespace {

using varnu::test::TestStar;

constexpr int kFrames = 40;
constexpr int kSide = 2048;
constexpr int kStars = 1500;
constexpr std::size_t kFramePixels = std::size_t{kSide} * kSide;
constexpr float kRinging = 0.3f;

struct Motion {
  double angle, dx, dy;  // radians and pixels, about the frame centre
};

Motion MotionOf(int k) {
  return {0.004 * (k % 9 - 4), 2.7 * std::sin(1.7 * k), 2.3 * std::cos(1.3 * k)};
}

// Every frame one after the other: frame k shows the reference stars moved by MotionOf(k).
const std::vector<std::uint16_t>& SourceFrames() {
  static const std::vector<std::uint16_t> frames = [] {
    std::mt19937 random(4242);
    std::uniform_real_distribution<double> place(10.0, kSide - 10.0), brightness(5.0, 9.9);
    std::vector<TestStar> reference;
    for (int i = 0; i < kStars; ++i)
      reference.push_back({place(random), place(random), std::exp(brightness(random))});
    std::vector<std::uint16_t> all;
    all.reserve(kFramePixels * kFrames);
    const double c = kSide / 2;
    for (int k = 0; k < kFrames; ++k) {
      const Motion m = k == 0 ? Motion{0, 0, 0} : MotionOf(k);
      std::vector<TestStar> moved;
      for (const TestStar& s : reference)
        moved.push_back({c + std::cos(m.angle) * (s.x - c) - std::sin(m.angle) * (s.y - c) + m.dx,
                         c + std::sin(m.angle) * (s.x - c) + std::cos(m.angle) * (s.y - c) + m.dy,
                         s.amplitude});
      const varnu::test::TestFrame frame =
          varnu::test::StarField(kSide, kSide, moved, 100 + k, 1.7);
      all.insert(all.end(), frame.view().pixels.begin(), frame.view().pixels.end());
    }
    return all;
  }();
  return frames;
}

// The run's frames on the main dialog's device, as a loaded set.
struct AlignmentSet {
  explicit AlignmentSet(bool onDevice) {
    main.runDevice = std::make_unique<ComputeDevice>(&main);
    ComputeDevice& device = *main.runDevice;
    ok = device.Init(kFramePixels * kFrames * 2, kFrames, kSide, kSide, !onDevice) &&
         device.CpuMode() != onDevice;
    if (!ok) return;
    device.SetCpuThreadCount(platform::UsableCpuCount());
    Restore();
    for (int k = 0; k < kFrames; ++k) {
      auto frame = std::make_unique<ImgFrame>();
      frame->AttachDevice(&device);
      frame->SetOwner(&main);
      frame->SetPixelSlice(device.Frame(k), kSide, kSide);
      main.runFrames.push_back(std::move(frame));
    }
  }
  AlignmentSet(const AlignmentSet&) = delete;
  ~AlignmentSet() { main.runFrames.clear(); }

  void Restore() {
    std::copy(SourceFrames().begin(), SourceFrames().end(), main.runDevice->Frames().begin());
    main.runDevice->UpdateDeviceBuffer();
  }

  DeviceOptions options;  // before the main dialog reads them
  CSkyloomDlg main;
  bool ok = false;
};

std::vector<float> LanczosTable() {
  std::vector<float> table(4096);
  BuildLanczosTable(table, 3);
  return table;
}

using Case = std::tuple<std::int64_t, std::int64_t, std::int64_t>;  // interp, opencl, threads

Case CaseOf(const benchmark::State& state) {
  return {state.range(0), state.range(1), state.range(2)};
}

// Seconds per run of the resampling rows, for the share in the alignment rows.
std::map<Case, double>& ResampleSeconds() {
  static std::map<Case, double> seconds;
  return seconds;
}

// ---- the resampling alone: frames 1..n-1 back onto frame 0, in place as the run does ----

class Resampler {
 public:
  Resampler(AlignmentSet& set, std::int32_t interpolation, int workers)
      : set_(set), interpolation_(interpolation), table_(LanczosTable()) {
    for (int t = 0; t < workers; ++t) {
      carriers_.push_back(set.main.runFrames[0]->Clone());
      outputs_.push_back(
          std::make_unique<ComputeBuffer>(kSide, kSide, std::span<const std::uint16_t>()));
    }
  }

  // False when any frame failed.
  bool Run() {
    const int workers = static_cast<int>(carriers_.size());
    std::vector<char> done(workers, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < workers; ++t)
      threads.emplace_back([this, t, workers, &done] {
        bool ok = true;
        for (int k = 1 + t; k < kFrames; k += workers) ok = Resample(t, k) && ok;
        done[t] = ok;
      });
    for (std::thread& t : threads) t.join();
    return std::all_of(done.begin(), done.end(), [](char ok) { return ok != 0; });
  }
  // One frame on every carrier: kernels built, buffers made.
  bool WarmUp() {
    bool ok = true;
    for (int t = 0; t < static_cast<int>(carriers_.size()); ++t) ok = Resample(t, 1) && ok;
    return ok;
  }

 private:
  bool Resample(int worker, int k) {
    ImgFrame& carrier = *carriers_[worker];
    ComputeBuffer& out = *outputs_[worker];
    std::span<std::uint16_t> pixels = set_.main.runDevice->Frame(k);
    const Motion m = MotionOf(k);
    RegistrationRequest r;
    r.interpolation = interpolation_;
    r.input = carrier.engine().BorrowBuffer(40, pixels);
    r.output = &out;
    r.width = kSide, r.height = kSide;
    // Each output pixel is read where the frame's motion took it.
    r.shiftX = m.dx, r.shiftY = m.dy, r.angle = -m.angle;
    r.lanczosTable = table_;
    r.ringing = kRinging;
    if (!carrier.AlignRegOnDevice(r)) return false;
    std::copy(out.Pixels().begin(), out.Pixels().end(), pixels.begin());
    return true;
  }

  AlignmentSet& set_;
  std::int32_t interpolation_;
  std::vector<float> table_;
  std::vector<std::unique_ptr<ImgFrame>> carriers_;
  std::vector<std::unique_ptr<ComputeBuffer>> outputs_;
};

// Mean absolute difference of the targets from the first frame over the middle of the frame.
double Misfit(std::span<const std::uint16_t> frames) {
  double sum = 0;
  std::int64_t count = 0;
  for (int k = 1; k < kFrames; ++k)
    for (int y = kSide / 4; y < 3 * kSide / 4; ++y)
      for (int x = kSide / 4; x < 3 * kSide / 4; ++x, ++count) {
        const std::size_t at = std::size_t(y) * kSide + x;
        sum += std::abs(int{frames[kFramePixels * k + at]} - int{frames[at]});
      }
  return sum / static_cast<double>(count);
}

// "misfit": after the last run, against "misfit_before" of the frames as generated.
void ReportFrames(benchmark::State& state, double secondsPerRun, const AlignmentSet& set) {
  static const double before = Misfit(SourceFrames());
  state.counters["frames/s"] = kFrames / secondsPerRun;
  state.counters["misfit"] = Misfit(set.main.runDevice->Frames());
  state.counters["misfit_before"] = before;
}

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ResampleFrames(benchmark::State& state) {
  AlignmentSet set(state.range(1) != 0);
  if (!set.ok) {
    state.SkipWithError("no OpenCL device");
    return;
  }
  Resampler resampler(set, static_cast<std::int32_t>(state.range(0)),
                      static_cast<int>(state.range(2)));
  if (!resampler.WarmUp()) {
    state.SkipWithError("resampling failed");
    return;
  }
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    set.Restore();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    resampler.Run();
    seconds += Since(start);
  }
  seconds /= static_cast<double>(state.iterations());
  ResampleSeconds()[CaseOf(state)] = seconds;
  ReportFrames(state, seconds, set);
}

// ---- the whole alignment run ----

void BM_Align2(benchmark::State& state) {
  AlignmentSet set(state.range(1) != 0);
  if (!set.ok) {
    state.SkipWithError("no OpenCL device");
    return;
  }
  AlignSettings settings;
  settings.method = kAlignStarMatch;
  settings.interpolation = static_cast<std::int32_t>(state.range(0));
  settings.threads = static_cast<std::int32_t>(state.range(2));
  if (!SaveAlignSettings(false, settings)) {
    state.SkipWithError("alignment settings not written");
    return;
  }
  double seconds = 0;
  std::int32_t aligned = 0, failed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    set.Restore();
    Align2Engine engine(set.main, set.main, set.main.SkyBackground());
    engine.settings = settings;
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    if (!Align2(engine)) {
      state.SkipWithError("Align2 returned false: the reference was not prepared");
      break;
    }
    seconds += Since(start);
    aligned = engine.alignedCount, failed = engine.failedCount;
  }
  if (state.error_occurred()) return;
  seconds /= static_cast<double>(state.iterations());
  ReportFrames(state, seconds, set);
  state.counters["aligned"] = aligned;
  state.counters["failed"] = failed;
  const auto resampled = ResampleSeconds().find(CaseOf(state));
  if (resampled != ResampleSeconds().end())
    state.counters["resample_share"] = resampled->second / seconds;
}

void Cases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"interp", "opencl", "threads"});
  for (const std::int64_t interpolation : {kInterpolationBilinear, kInterpolationLanczos3})
    for (const std::int64_t opencl : {0, 1})
      for (const std::int64_t threads : {1, kAlign2MaxThreads})
        b->Args({interpolation, opencl, threads});
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_ResampleFrames)->Apply(Cases);
BENCHMARK(BM_Align2)->Apply(Cases);
