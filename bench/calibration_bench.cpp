// Calibration of 40 frames of 2048x2048 against bias, dark and flat: the per-frame calibration
// on the compute engine in pixel-frames per second (beside BM_MemoryCopy of the stack benchmark,
// run in the same binary), and whole runs over the same FITS files on 1, 4 and 8 cores: "varnu 7"
// against Siril's preprocess side by side, in seconds and peak resident memory.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "compute/compute_device.h"
#include "compute/compute_engine.h"
#include "compute/compute_options.h"
#include "imagemodel/img_frame.h"
#include "improc/calibration_settings.h"
#include "platform/cpu_count.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 40;
constexpr int kSide = 2048;
constexpr double kPixelFrames = static_cast<double>(kFrames) * kSide * kSide;
constexpr std::uint64_t kFramePixels = std::uint64_t{kSide} * kSide;

std::uint32_t Next(std::uint32_t& s) {
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return s;
}

void Fill(std::span<std::uint16_t> pixels, int base, int spread, std::uint32_t seed) {
  for (auto& v : pixels) v = static_cast<std::uint16_t>(base + Next(seed) % spread);
}

// ---- the calibration step on the engine ----

void BM_CalibrateFrames(benchmark::State& state) {
  ComputeDevice device;
  if (!device.Init(kFramePixels * kFrames * 2, kFrames, kSide, kSide, true)) {
    state.SkipWithError("no host buffer");
    return;
  }
  device.SetCpuThreadCount(static_cast<int>(state.range(0)));
  Fill(device.Frames(), 1000, 200, 7);
  ImgFrame first;
  first.AttachDevice(&device);
  std::vector<std::uint16_t> offset(kFramePixels), flat(kFramePixels);
  Fill(offset, 300, 20, 11);
  Fill(flat, 20000, 500, 13);
  first.engine().SetBuffer(15, offset);
  first.engine().SetBuffer(1000, flat);
  FrameCalibration c;
  c.flatBufferId = 1000;
  c.flatLevel = 20250.0;
  auto calibrateAll = [&] {
    for (int i = 0; i < kFrames; ++i) {
      c.frameIndex = i;
      if (!first.CalibrateFrame(c)) return false;
    }
    return true;
  };
  calibrateAll();  // warm-up: buffers allocated
  for (auto _ : state) {
    if (!calibrateAll()) {
      state.SkipWithError("calibration failed");
      return;
    }
    benchmark::ClobberMemory();
  }
  state.counters["pixel_frames/s"] = benchmark::Counter(
      kPixelFrames, benchmark::Counter::kIsIterationInvariantRate, benchmark::Counter::kIs1000);
}

// ---- whole runs over FITS files ----

std::string Card(const std::string& keyword, const std::string& value) {
  std::string card = keyword;
  card.resize(8, ' ');
  card += "= " + value;
  card.resize(80, ' ');
  return card;
}

void WriteFits(const fs::path& path, int base, int spread, std::uint32_t seed) {
  std::string header = Card("SIMPLE", "T") + Card("BITPIX", "16") + Card("NAXIS", "2") +
                       Card("NAXIS1", std::to_string(kSide)) +
                       Card("NAXIS2", std::to_string(kSide)) + Card("BZERO", "32768.0") +
                       Card("EXPTIME", "60.0") + Card("DATE-OBS", "'2024-03-01T02:03:04'");
  header += "END";
  header.resize((header.size() + 2879) / 2880 * 2880, ' ');
  std::vector<char> data((kFramePixels * 2 + 2879) / 2880 * 2880, 0);
  for (std::uint64_t i = 0; i < kFramePixels; ++i) {
    const int v = base + static_cast<int>(Next(seed) % spread) - 32768;
    data[2 * i] = static_cast<char>((v >> 8) & 0xff);
    data[2 * i + 1] = static_cast<char>(v & 0xff);
  }
  std::ofstream out(path, std::ios::binary);
  out.write(header.data(), static_cast<std::streamsize>(header.size()));
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

// The lights and masters, written once and removed at exit.
struct RunFiles {
  RunFiles() {
    root = fs::temp_directory_path() / ("varnu_calibration_bench_" + std::to_string(::getpid()));
    lights = root / "lights";
    fs::create_directories(lights);
    for (int i = 0; i < kFrames; ++i)
      WriteFits(lights / ("light" + std::to_string(100 + i) + ".fit"), 1000, 200, 17 + i);
    bias = root / "bias.fit", dark = root / "dark.fit", flat = root / "flat.fit";
    WriteFits(bias, 100, 10, 3);
    WriteFits(dark, 200, 20, 5);
    WriteFits(flat, 20000, 500, 9);
  }
  RunFiles(const RunFiles&) = delete;
  ~RunFiles() { fs::remove_all(root); }
  fs::path root, lights, bias, dark, flat;
};

const RunFiles& Files() {
  static const RunFiles files;
  return files;
}

struct ChildRun {
  int exitCode = -1;
  double seconds = 0;
  double peakMb = 0;
};

ChildRun RunChild(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The variables given replace those of this process of the same name.
  const auto given = [&](std::string_view variable) {
    const std::string_view name = variable.substr(0, variable.find('='));
    return std::ranges::any_of(env, [&](const std::string& e) {
      return e.starts_with(name) && e.size() > name.size() && e[name.size()] == '=';
    });
  };
  for (char** e = environ; *e; ++e)
    if (!given(*e)) envp.push_back(*e);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  ChildRun run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  return run;
}

// The program's own peak resident memory comes from time(1): a child this process spawns
// directly inherits its high-water mark, the frames of the engine benchmark included.
ChildRun RunMeasured(const fs::path& peakFile, std::vector<std::string> args,
                     const std::vector<std::string>& env) {
  args.insert(args.begin(), {"/usr/bin/time", "-f", "%M", "-o", peakFile.string()});
  ChildRun run = RunChild(args, env);
  double kb = 0.0;
  std::ifstream(peakFile) >> kb;
  run.peakMb = kb / 1024.0;
  return run;
}

fs::path ProgramPath() {
  return fs::read_symlink("/proc/self/exe").parent_path() / "varnu";
}

// "0,1,2": the first count CPUs this process may run on; empty when it has fewer.
std::string FirstCpus(int count) {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) != 0) return {};
  std::string list;
  for (int cpu = 0; cpu < CPU_SETSIZE && count > 0; ++cpu) {
    if (!CPU_ISSET(cpu, &set)) continue;
    list += (list.empty() ? "" : ",") + std::to_string(cpu);
    --count;
  }
  return count == 0 ? list : std::string();
}

double LoadAverage() {
  double load = 0.0;
  std::ifstream("/proc/loadavg") >> load;
  return load;
}

// The data folder of the varnu runs: the bias in the stored settings (dark and flat come from
// the command line) and the processor threads.
fs::path VarnuDataFolder(const RunFiles& f, int threads) {
  const fs::path data = f.root / ("data_" + std::to_string(threads));
  fs::create_directories(data);
  ::setenv("VARNU_DATA_DIR", data.c_str(), 1);
  WriteCpuThreadCountSetting(threads);
  ::unsetenv("VARNU_DATA_DIR");
  CalibrationSettings settings;
  settings.biasMode = 1;
  settings.biasPath = f.bias.string();
  const std::vector<unsigned char> bytes = EncodeCalibrationSettingsFile(settings);
  std::ofstream(data / kCalibrationSettingsFile, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return data;
}

// Siril takes every processor it may run on (its setcpu refuses more than those).
fs::path SirilScript(const RunFiles& f, const fs::path& seq) {
  const fs::path script = f.root / "calibrate.ssf";
  std::ofstream(script) << "requires 1.0.0\nset16bits\ncd " << f.lights.string()
                        << "\nconvert light -out=" << seq.string() << "\ncd " << seq.string()
                        << "\npreprocess light -bias=" << f.bias.string()
                        << " -dark=" << f.dark.string() << " -flat=" << f.flat.string() << "\n";
  return script;
}

struct RunTotals {
  double seconds = 0, peakMb = 0;
  int runs = 0;
  void Add(const ChildRun& run) {
    seconds += run.seconds;
    peakMb = std::max(peakMb, run.peakMb);
    ++runs;
  }
  double Mean() const { return runs ? seconds / runs : 0.0; }
};

// "varnu 7" (bias from the settings, dark and flat on the command line) and, when the Debian
// package siril is installed, Siril's preprocess on the same files, one after the other in every
// iteration, each pinned to the same first cores of this process as taskset -c pins them. The
// load average is that of the machine at the end.
void BM_CalibrationAgainstSiril(benchmark::State& state) {
  const int cores = static_cast<int>(state.range(0));
  const std::string cpus = FirstCpus(cores);
  if (cpus.empty() || !fs::exists("/usr/bin/taskset") || !fs::exists("/usr/bin/time")) {
    state.SkipWithError("fewer processors than cores, or no taskset or time");
    return;
  }
  const RunFiles& f = Files();
  const fs::path data = VarnuDataFolder(f, cores), out = f.root / "varnu_out";
  const fs::path seq = f.root / "siril_seq", script = SirilScript(f, seq);
  const bool siril = fs::exists("/usr/bin/siril-cli");
  const std::vector<std::string> pin = {"/usr/bin/taskset", "-c", cpus};
  RunTotals varnu, other;
  for (auto _ : state) {
    // Both programs write new files: replacing its own files of the last run, varnu flushes them
    // to disk first.
    fs::remove_all(out);
    std::vector<std::string> args = pin;
    args.insert(args.end(), {ProgramPath().string(), "7", "1", f.dark.string(), f.flat.string(),
                             "0", "0", f.lights.string(), out.string()});
    const ChildRun run =
        RunMeasured(f.root / "peak.txt", args,
                    {"VARNU_DATA_DIR=" + data.string(), "QT_QPA_PLATFORM=offscreen"});
    if (run.exitCode != 0) {
      state.SkipWithError("varnu 7 failed");
      return;
    }
    varnu.Add(run);
    state.SetIterationTime(run.seconds);
    if (!siril) continue;
    fs::remove_all(seq);
    args = pin;
    args.insert(args.end(), {"/usr/bin/siril-cli", "-s", script.string()});
    const ChildRun sirilRun = RunMeasured(f.root / "peak.txt", args, {});
    if (sirilRun.exitCode != 0) {
      state.SkipWithError("siril-cli failed");
      return;
    }
    other.Add(sirilRun);
  }
  state.counters["pixel_frames/s"] = kPixelFrames / varnu.Mean();
  state.counters["varnu_s"] = varnu.Mean();
  state.counters["varnu_peak_MB"] = varnu.peakMb;
  state.counters["set_MB"] = kPixelFrames * 2 / (1024.0 * 1024.0);
  if (siril) {
    state.counters["siril_s"] = other.Mean();
    state.counters["siril_peak_MB"] = other.peakMb;
    state.counters["siril_over_varnu"] = other.Mean() / varnu.Mean();
  } else {
    state.SetLabel("siril-cli is not installed (Debian package siril)");
  }
  state.counters["load1"] = LoadAverage();
}

void Threads(benchmark::internal::Benchmark* b) {
  b->ArgName("threads")->Arg(1);
  const int all = platform::UsableCpuCount();
  if (all > 1) b->Arg(all);
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_CalibrateFrames)->Apply(Threads);
BENCHMARK(BM_CalibrationAgainstSiril)
    ->ArgName("cores")
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kSecond);
