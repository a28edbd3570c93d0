// Plate solving of one xy list of a real Tycho-2 field (3 degrees wide, 1024x1024 pixels, the
// index file's own stars): solve-field alone as the service runs it, and the same list through
// our service program and the client's single-image path (upload, queue, solve and
// verification polls at short intervals, solution download), in the same run. Seconds per
// frame; "solved" is 1 when every iteration found the solution.
// Then the express solve of a whole night: 40 frames of 1536x1536 pixels of a Tycho-2 field,
// each aimed on its own, from their FITS files to solved copies, through the service program
// as it starts by default, polled as the program polls it. Seconds per night; "solved" counts the
// frames with a solution.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "astrometry/plate_solve_client.h"
#include "astrometry/plate_solve_pass.h"
#include "astrometry/plate_solve_state.h"
#include "astrometry/plate_solve_work_folder.h"
#include "astrometry/xy_list.h"
#include "foundation/paths.h"
#include "imagemodel/image_set_port.h"
#include "imagemodel/wcs_loader.h"
#include "platform/process.h"
#include "shell/skyloom_dlg.h"
#include "solve_service/solve_field_run.h"
#include "tests/tycho2_field_frames.h"
#include "tools/sample_night/sample_night.h"

namespace {

namespace fs = std::filesystem;
using namespace varnu::test;

constexpr const char* kSolveField = "/usr/bin/solve-field";
constexpr int kSide = 1024;
constexpr double kScale = 10.5;

// A folder of its own for the run, used as the data folder; removed at exit.
struct BenchFolder {
  fs::path path;
  BenchFolder() {
    std::string name = (fs::temp_directory_path() / "varnu_plate_solve_bench_XXXXXX").string();
    if (::mkdtemp(name.data())) path = name;
    setenv("VARNU_DATA_DIR", path.c_str(), 1);
  }
  ~BenchFolder() {
    if (!path.empty()) fs::remove_all(path);
  }
};

const BenchFolder& Folder() {
  static const BenchFolder folder;
  return folder;
}

// The xy list as the client writes it (positions in the program's convention), or empty when
// the solver or the index files are missing.
const std::string& XyListPath() {
  static const std::string path = []() -> std::string {
    if (!fs::exists(kSolveField) || !fs::exists(kTycho2IndexFile)) return {};
    const auto file = ReadWholeFile(kTycho2IndexFile, 1u << 30);
    if (!file) return {};
    const FieldCamera camera{
        {187.5 * kRadiansPerDegree, 10 * kRadiansPerDegree}, 15 * kRadiansPerDegree, kScale, kSide};
    std::vector<DetectedSource> sources;
    for (const FieldPixel& p : FieldStars(IndexStars(*file), camera))
      sources.push_back({static_cast<float>(p.x - 0.5), static_cast<float>(p.y - 0.5),
                         static_cast<float>(30000 - 997 * (p.star % 23)), 1000.0f});
    const std::vector<unsigned char> bytes = EncodeXYList(sources, kReferenceXYRows, kSide, kSide);
    const std::string xy = (Folder().path / "xy_list.fits").string();
    std::ofstream(xy, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return xy;
  }();
  return path;
}

PlateSolveSearch Search() {
  PlateSolveSearch search;
  search.useExpected = true;
  search.expectedRA = 187.5;
  search.expectedDec = 10.0;
  search.searchRadius = 15.0;
  search.scaleLower = 5.0;
  search.scaleUpper = 15.0;
  return search;
}

void BM_SolveFieldAlone(benchmark::State& state) {
  if (XyListPath().empty()) return state.SkipWithError("needs solve-field and Tycho-2 index files");
  const PlateSolveSearch search = Search();
  solve_service::SolveJob job;
  job.xyList = XyListPath();
  job.imageWidth = job.imageHeight = kSide;
  job.sky = solve_service::SkyHint{search.expectedRA, search.expectedDec, search.searchRadius};
  job.scale = solve_service::ScaleHint{search.scaleLower, search.scaleUpper};
  const solve_service::SolverSettings solver{kSolveField, 120};
  const std::atomic<bool> stop{false};
  bool solved = true;
  int run = 0;
  for (auto _ : state) {
    job.folder = Folder().path / ("alone_" + std::to_string(run++));
    solved = RunSolveField(solver, job, stop).solved && solved;
  }
  state.counters["solved"] = solved ? 1 : 0;
}

// varnu_solve_service beside this program, on a free loopback port while the object lives.
class ServiceProgram {
 public:
  ServiceProgram() {
    const fs::path folder = Folder().path / "service";
    fs::create_directories(folder);
    fs::remove(folder / "port");  // of a program started before
    const fs::path program =
        fs::read_symlink("/proc/self/exe").parent_path() / "varnu_solve_service";
    const fs::path password = folder / "pw";
    std::ofstream(password) << "secret\n";
    ::chmod(password.c_str(), 0600);
    platform::ProcessOptions options;
    options.workingFolder = folder;
    options.stderrTarget = {platform::OutputKind::kFile, folder / "log"};
    running_ = platform::Process::Start(
        program,
        std::vector<std::string>{"--user", "observer", "--password-file", password.string(),
                                 "--port", "0", "--port-file", (folder / "port").string(), "--data",
                                 "data", "--solve-field", kSolveField},
        options);
    while (running_.started() && !fs::exists(folder / "port") && !running_.Wait(10)) {
    }
    std::ifstream(folder / "port") >> port_;
  }
  ~ServiceProgram() {
    if (running_.pid() > 0) {
      ::kill(running_.pid(), SIGTERM);
      running_.Wait(60000);
    }
  }
  ServiceProgram(const ServiceProgram&) = delete;
  ServiceProgram& operator=(const ServiceProgram&) = delete;

  std::optional<PlateSolveService> Service() const {
    auto service = PlateSolveServiceAt("http://127.0.0.1:" + std::to_string(port_), "observer");
    if (service) service->password = "secret";
    return service;
  }

 private:
  platform::Process running_;
  int port_ = 0;
};

// The client's single-image path after its xy list is written.
bool SolveThroughClient(const CSkyloomDlg& main, PlateSolveClient& client) {
  PlateSolveImageInfo image;
  image.imageCount = 1;
  image.width = image.height = kSide;
  if (!CreateOpsFolder()) return false;
  const bool solved =
      client.PlateSolve_UploadXYList("/upload.php", XyListPath(), "none", image, Search(), false) &&
      client.PlateSolve_CheckQueueStatus(false) && client.PlateSolve_CheckSolveStatus() &&
      client.PlateSolve_CheckVerification() && [&] {
        const auto id = LoadResponseFile(main, PlateSolveWorkPath(kUploadResponseFile), false);
        return id && client.PlateSolve_DownloadSolution(*id);
      }();
  DeleteOpsFolder();
  return solved;
}

void BM_ThroughServiceAndClient(benchmark::State& state) {
  if (XyListPath().empty()) return state.SkipWithError("needs solve-field and Tycho-2 index files");
  ServiceProgram program;
  const auto service = program.Service();
  if (!service) return state.SkipWithError("the service program did not start");
  CSkyloomDlg main;
  PlateSolvePolling polling;
  polling.firstSleepMs = 20;
  polling.laterSleepMs = 50;
  PlateSolveClient client(main.EnsurePlateSolveState(), *service, polling);
  bool solved = true;
  for (auto _ : state) solved = SolveThroughClient(main, client) && solved;
  state.counters["solved"] = solved ? 1 : 0;
}

// The night's frames as the image manager lists them.
class NightImages : public ImageSetPort {
 public:
  explicit NightImages(const SampleNight& night) {
    for (const std::string& path : night.frames)
      entries_.push_back({path, night.camera.width, night.camera.Height(), 0.0, 0.0});
  }
  std::vector<RunImageEntry> RunEntries() const override { return entries_; }
  bool IsAdding() const override { return false; }
  bool HasNewFiles() const override { return false; }
  void SetSessionActive(bool) override {}
  void ClearPendingAdd() override {}
  void ClearList() override {}
  bool AddFilesFromFolder(std::string_view, const std::vector<std::string>&, int) override {
    return false;
  }
  void PushObjectPositions(std::span<ImgFrame* const>) override {}

 private:
  std::vector<RunImageEntry> entries_;
};

const std::optional<SampleNight>& Night() {
  static const std::optional<SampleNight> night = []() -> std::optional<SampleNight> {
    if (!fs::exists(kSolveField) || !fs::exists(kTycho2IndexFile)) return std::nullopt;
    SampleNightOptions options;
    options.frames = 40;
    options.width = options.height = 1536;
    options.jitter = 12.0;
    std::string error;
    return WriteSampleNight(Folder().path / "night", options, error);
  }();
  return night;
}

int SolvedCopies(const std::string& folder, const SampleNight& night) {
  int solved = 0;
  for (const std::string& frame : night.frames) {
    WCSSolution solution;
    solved += LoadWCSFromFITS(solution, folder + "/" + GetFileNamePart(frame)) ? 1 : 0;
  }
  return solved;
}

void BM_ExpressNightThroughService(benchmark::State& state) {
  if (!Night()) return state.SkipWithError("needs solve-field and Tycho-2 index files");
  ServiceProgram program;
  auto service = program.Service();
  if (!service) return state.SkipWithError("the service program did not start");
  CSkyloomDlg main;
  NightImages images(*Night());
  main.imageSet = &images;
  PlateSolveState& solve = main.EnsurePlateSolveState();
  const PlateSolvePass pass = PlateSolvePassAt(
      *service, PlateSolvePolling{},
      {.folder = (fs::read_symlink("/proc/self/exe").parent_path() / "000_misc").string()});
  PlateSolveOptions options;
  options.scaleLower = 5.0;
  options.scaleUpper = 10.0;
  options.refImageChoice = 1;
  options.narrowSearch = true;
  options.searchRadius = 5.0;
  int run = 0, solved = 0;
  for (auto _ : state) {
    if (!solve.Start(&options)) return state.SkipWithError("the run did not start");
    const std::string folder = (Folder().path / ("night_solved_" + std::to_string(run++))).string();
    solve.solutionFolder = folder;
    solve.Run(pass);
    solve.OnRunFinished();
    state.PauseTiming();
    solved = SolvedCopies(folder, *Night());
    fs::remove_all(folder);
    state.ResumeTiming();
  }
  state.counters["solved"] = solved;
}

BENCHMARK(BM_SolveFieldAlone)->Iterations(5)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ThroughServiceAndClient)->Iterations(5)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ExpressNightThroughService)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
