// The first stage of the known-object positions at full database size: about 1.4 million
// minor planets placed at a mid time and their hourly motion, then the candidates of one field
// of 3 degrees across (the default search margin added).

#include <benchmark/benchmark.h>

#include <ctime>
#include <optional>
#include <vector>

#include "foundation/time_conversions.h"
#include "orbits/mpcorb_line.h"
#include "orbits/mpcorb_line_fixture.h"
#include "orbits/two_body_positions.h"

namespace {

constexpr int kRecords = 1'400'000;

// Eros's elements turned round the sky: every record its own mean anomaly, node and
// perihelion, inclinations up to 30 degrees.
std::vector<OrbitRecord> Database() {
  const std::optional<OrbitRecord> eros =
      ParseMpcorbRecord(varnu::test::MpcorbLine(varnu::test::ErosFields()), kElementsMpcorb);
  std::vector<OrbitRecord> records(kRecords, *eros);
  for (int i = 0; i < kRecords; ++i) {
    OrbitRecord& r = records[i];
    r.meanAnomaly = (i * 0.618034) - 360.0 * static_cast<int>(i * 0.618034 / 360.0);
    r.ascendingNode = (i % 3600) * 0.1;
    r.argumentOfPerihelion = (i % 997) * 0.361;
    r.inclination = (i % 300) * 0.1;
  }
  return records;
}

double MidTime() {
  std::tm mid{};
  mid.tm_year = 2023 - 1900;
  mid.tm_mon = 9;
  mid.tm_mday = 13;
  mid.tm_hour = 22;
  return static_cast<double>(CalendarToTime64Utc(mid));
}

// stages: 1 the positions, 2 the candidates of the field, 3 both.
void RunStages(benchmark::State& state, int stages) {
  static std::vector<OrbitRecord> records = Database();
  const double midTime = MidTime();
  const CandidateRadii radii = CandidateSearchRadii(3.0 * 60.0 * 1.4142, 1.5, false);
  if (!(stages & 1)) ComputeTwoBodyPositions(records, midTime);
  std::size_t candidates = 0;
  for (auto _ : state) {
    if (stages & 1) ComputeTwoBodyPositions(records, midTime);
    if (stages & 2) candidates = SelectCandidates(records, 40.0, 10.0, radii).size();
    benchmark::DoNotOptimize(candidates);
  }
  state.counters["records"] = static_cast<double>(records.size());
  state.counters["candidates"] = static_cast<double>(candidates);
}

void BM_TwoBodyPositions(benchmark::State& state) {
  RunStages(state, 1);
}
void BM_FieldCandidates(benchmark::State& state) {
  RunStages(state, 2);
}
void BM_TwoBodyPositionsAndOneField(benchmark::State& state) {
  RunStages(state, 3);
}

}  // namespace

BENCHMARK(BM_TwoBodyPositions)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FieldCandidates)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TwoBodyPositionsAndOneField)->Unit(benchmark::kMillisecond)->UseRealTime();
