// The grid search of element sets over one whole sub-pass (4096 x 4096 grid points against
// eight observations of one pass) and over the custom-fit window's default grid around the
// synced element set, on the OpenCL device and on the processor's threads (four grid points at
// a time on the vector unit, and one at a time as without it).

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/opencl_data_folder.h"
#include "compute/compute_device.h"
#include "compute/compute_options.h"
#include "platform/cpu_count.h"
#include "satellites/grid_fit.h"
#include "satellites/observer_position.h"
#include "satellites/tle_lines.h"
#include "satellites/tle_observation_test_lines.h"
#include "satellites/tle_test_lines.h"
#include "shell/skyloom_dlg.h"

namespace {

constexpr std::int64_t kEpochSeconds = 1704110400;

struct Inputs {
  Sgp4Satellite truth;
  std::vector<TleFitObservation> observations;
  std::vector<std::array<double, 3>> observers;
};

Inputs MakeInputs() {
  Inputs in;
  const sat_test::TleFields f;
  ParseTLELines(sat_test::Line1(f), sat_test::Line2(f), in.truth);
  const sat_test::TestSite site;
  const std::int64_t t = sat_test::FirstVisibleTime(in.truth, site, kEpochSeconds, 30.0);
  for (int i = 0; i < 8; ++i) {
    const sat_test::TestObservation o = sat_test::Observe(in.truth, site, t + i * 15);
    in.observations.push_back({o.jd, o.ra, o.dec, o.line});
    std::array<double, 3> observer;
    ObserverLonLat lonLat;
    ObserverGeocentricPosition(site.latitude, site.longitude, site.height, o.jd, observer, lonLat);
    in.observers.push_back(observer);
  }
  return in;
}

// 16 x 16 x 16 x 16 x 16 x 16 = 2^24 points around the truth.
CustomFitSettings OneSubPass() {
  CustomFitSettings s;
  s.steps = {16, 16, 16, 16, 16, 16};
  s.reference = {51.6416, 247.4627, 0.0006703, 130.536, 325.0288, 15.72125391};
  s.range = {0.2, 0.2, 0.0002, 2.0, 2.0, 0.001};
  return s;
}

struct NullSink : GridFitSink {
  bool AbortRequested() override { return false; }
  void ShowProgress(const GridFitProgress&) override {}
  void DeliverResult(double r, const Sgp4Satellite&) override { rmse = r; }
  void DeliverTiming(double, double) override {}
  void LogLine(std::string_view) override {}
  void ReportError(std::string_view text) override { error = text; }
  double rmse = -1;
  std::string error;
};

// The window's default grid around the synced element set, as Start searches it.
CustomFitSettings DefaultGrid() {
  CustomFitSettings s;
  s.reference = OneSubPass().reference;
  return s;
}

void RunGrid(benchmark::State& state, bool device, const CustomFitSettings& grid,
             GridEvaluation evaluation = DefaultGridEvaluation()) {
  const DeviceOptions options;  // a data folder of its own
  if (!device) {
    WriteCpuOnlySetting(1);
    WriteCpuThreadCountSetting(platform::UsableCpuCount());
  }
  CSkyloomDlg main;
  const Inputs in = MakeInputs();
  for (auto _ : state) {
    ComputeDevice computeDevice(&main);
    if (!computeDevice.Init(20000, 1, 100, 100, false)) {
      state.SkipWithError("no compute device");
      return;
    }
    GridFit fitter(computeDevice, evaluation);
    CustomFitSettings settings = grid;
    Sgp4Satellite result = in.truth;
    NullSink sink;
    if (!fitter.Run(sink, settings, in.observations, in.observers, in.truth, result)) {
      state.SkipWithError(sink.error.c_str());
      return;
    }
    benchmark::DoNotOptimize(sink.rmse);
  }
  CustomFitSettings counted = grid;
  const auto points = static_cast<double>(BuildTleGrid(counted, in.truth).total);
  state.counters["points"] = points;
  state.counters["points/s"] =
      benchmark::Counter(points, benchmark::Counter::kIsIterationInvariantRate);
  if (!device) state.counters["threads"] = platform::UsableCpuCount();
}

void BM_GridFitSubPassDevice(benchmark::State& state) {
  RunGrid(state, true, OneSubPass());
}
void BM_GridFitSubPassCpu(benchmark::State& state) {
  RunGrid(state, false, OneSubPass());
}
void BM_GridFitSubPassCpuOnePoint(benchmark::State& state) {
  RunGrid(state, false, OneSubPass(), GridEvaluation::kOnePoint);
}
void BM_GridFitDefaultGridDevice(benchmark::State& state) {
  RunGrid(state, true, DefaultGrid());
}
void BM_GridFitDefaultGridCpu(benchmark::State& state) {
  RunGrid(state, false, DefaultGrid());
}

BENCHMARK(BM_GridFitSubPassDevice)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_GridFitSubPassCpu)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_GridFitSubPassCpuOnePoint)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_GridFitDefaultGridDevice)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_GridFitDefaultGridCpu)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
