// The period search at the size of a night's work: 500 points over three nights, trial periods
// from 0.5 to 30 hours in 100,000 steps, a Fourier series of order 4, on 1 and on 8 threads.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "lightcurves/period_search.h"

namespace {

LightcurvePointList FiveHundredPoints() {
  std::mt19937 random(3);
  std::normal_distribution<double> noise(0.0, 0.02);
  LightcurvePointList points;
  for (int i = 0; i < 500; ++i) {
    LightcurvePoint p;
    p.time = 2458786.6 + (i / 167) + (i % 167) * 0.0018;
    const double phase = (p.time - 2458786.6) / (5.1234 / 24);
    p.magnitude =
        14.5 + 0.2 * std::cos(4 * M_PI * phase) + 0.03 * std::sin(2 * M_PI * phase) + noise(random);
    points.push_back(p);
  }
  return points;
}

void BM_PeriodSearch(benchmark::State& state) {
  PeriodSearchRequest request;
  request.points = FiveHundredPoints();
  request.start = 0.5 / 24;
  request.stop = 30.0 / 24;
  request.steps = 100000;
  request.order = 4;
  request.jobs = static_cast<std::int32_t>(state.range(0));
  request.epoch = request.points.front().time;
  for (auto _ : state) {
    PeriodSearchRun run(request, nullptr, nullptr);
    run.Wait();
    benchmark::DoNotOptimize(run.MergedResults().size());
  }
  state.counters["trials_per_second"] = benchmark::Counter(
      static_cast<double>(request.steps) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PeriodSearch)->Arg(1)->Arg(8)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
