// The MPI road: varnu_mpi on the 15-frame 1024x1024 night with 1, 2 and 4 ranks of one thread
// each on this machine (mpirun --oversubscribe), the wall time of each whole job.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/cluster_night.h"
#include "platform/process.h"

namespace fs = std::filesystem;

namespace {

void BM_VarnuMpiRanks(benchmark::State& state) {
  const fs::path root = fs::temp_directory_path() / ("varnu_mpi_bench_" + std::to_string(getpid()));
  const fs::path exe = fs::read_symlink("/proc/self/exe").parent_path() / "varnu_mpi";
  if (!fs::exists(exe)) {
    state.SkipWithError("varnu_mpi was not built (no Open MPI)");
    return;
  }
  cluster_bench::WriteNight(root / "night");
  fs::create_directories(root / "data");
  fs::create_directories(root / "out");
  platform::ProcessOptions o;
  // An empty data folder: the settings' defaults.
  o.extraEnvironment = {"OMPI_ALLOW_RUN_AS_ROOT=1", "OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1",
                        "VARNU_DATA_DIR=" + (root / "data").string()};
  const std::vector<std::string> args{"--oversubscribe",
                                      "-np",
                                      std::to_string(state.range(0)),
                                      exe.string(),
                                      (root / "night").string(),
                                      (root / "out").string(),
                                      "1"};
  for (auto _ : state) {
    const platform::ProcessResult r = platform::RunProcess("/usr/bin/mpirun", args, o, 3600000);
    if (r.exitCode != 0) state.SkipWithError("varnu_mpi failed");
  }
  std::error_code ec;
  fs::remove_all(root, ec);
}

BENCHMARK(BM_VarnuMpiRanks)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
