// The known-object database load at full size: about 1.4 million MPCORB.DAT lines parsed and
// cached (first load), then the same list read back from MPCORB.DAT.bin (cached load).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "orbits/mpcorb.h"
#include "orbits/mpcorb_line_fixture.h"

namespace {

constexpr int kLines = 1'400'000;

class NoProgressWindow : public ElementLoadProgress {
 public:
  bool Exists() const override { return true; }
  void ShowPercent(int) override {}
  bool CancelRequested() const override { return false; }
};

// A data folder with the generated MPCORB.DAT, made once for every benchmark of the run and
// removed at exit.
struct BenchFolder {
  std::filesystem::path path;
  ~BenchFolder() { std::filesystem::remove_all(path); }
};

std::filesystem::path MakeFolder() {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("varnu_mpcorb_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::string line = varnu::test::MpcorbLine(varnu::test::ErosFields());
  std::ofstream out(folder / "MPCORB.DAT", std::ios::binary);
  char designation[8];
  for (int i = 0; i < kLines; ++i) {
    std::snprintf(designation, sizeof designation, "%07d", i % 10'000'000);
    line.replace(0, 7, designation);
    line.replace(26, 3, std::to_string(100 + i % 250));  // mean anomaly 100 to 349
    out << line;
  }
  ::setenv("VARNU_DATA_DIR", folder.c_str(), 1);
  return folder;
}

const std::filesystem::path& DataFolder() {
  static const BenchFolder folder{MakeFolder()};
  return folder.path;
}

// Each load into a fresh database, as at the program's start.
void RunLoad(benchmark::State& state, bool reparse) {
  DataFolder();
  NoProgressWindow progress;
  if (!reparse && !std::filesystem::exists(DataFolder() / "MPCORB.DAT.bin")) {
    MPCORB first(platform::WindowHandle{}, progress);
    first.SetReparse(true);
    first.LoadFile(true);
  }
  std::size_t records = 0;
  for (auto _ : state) {
    MPCORB db(platform::WindowHandle{}, progress);
    db.SetReparse(reparse);
    db.LoadFile(true);
    benchmark::DoNotOptimize(db.orbits().data());
    records = db.orbits().size();
    state.PauseTiming();  // freeing the list is not part of the load
    db.ClearOrbits();
    state.ResumeTiming();
  }
  if (records != static_cast<std::size_t>(kLines)) state.SkipWithError("the load lost records");
  state.counters["records"] = static_cast<double>(records);
}

void BM_MpcorbFirstLoad(benchmark::State& state) {
  RunLoad(state, true);
}
void BM_MpcorbCachedLoad(benchmark::State& state) {
  RunLoad(state, false);
}

}  // namespace

BENCHMARK(BM_MpcorbFirstLoad)->Iterations(2)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_MpcorbCachedLoad)->Iterations(2)->Unit(benchmark::kSecond)->UseRealTime();
