// The confidence stage on a 12-frame 3072x2048 set of sky noise, 64 tracks spread over it.
// TrackConfidence times the stamps and features of each track: on the set held still with
// one plate solution for every frame (0), each frame solved on its own (1, the solutions scatter
// by a fiftieth of a pixel), and each frame aimed 0.35 px rms off and solved on its own (2).
// NormalisedStamps times a track's six normalised stamps on the drifting set, made together on
// the frames' own pixels stepped along the sky (0) or each on the frames resampled along the
// sky (1). Both report microseconds per track. ConfidenceStage times the whole stage, its workers
// over 2000 tracks on a grid, on the set held still (0) or drifting (2), seconds a run.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "compute/compute_stack_shifts.h"
#include "imagemodel/img_frame_test_set.h"
#include "review/confidence_workers.h"
#include "review/stamp_confidence_model.h"
#include "tests/simple_plate.h"
#include "tracker/track_confidence_features.h"

namespace {

constexpr int kFrames = 12, kWidth = 3072, kHeight = 2048, kTracks = 64;

std::uint16_t Noise(int k, int x, int y) {
  std::uint32_t h = static_cast<std::uint32_t>(k) * 2654435761u ^
                    static_cast<std::uint32_t>(x) * 2246822519u ^
                    static_cast<std::uint32_t>(y) * 3266489917u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return static_cast<std::uint16_t>(970 + h % 61);
}

struct ConfidenceNight {
  FrameOnTestSet set{kFrames, kWidth, kHeight, Noise};
  std::vector<TrackRecord> tracks;
  std::array<std::vector<WCSSolution>, 3> solutions;

  ConfidenceNight() {
    for (int k = 0; k < kFrames; ++k) set.frame.frameSlots()[k].exposure = 60.0;
    std::mt19937 random(3);
    std::normal_distribution<double> scatter(0.0, 0.02), drift(0.0, 0.35);
    for (int k = 0; k < kFrames; ++k) {
      const double cx = kWidth / 2.0, cy = kHeight / 2.0;
      solutions[0].push_back(varnu::test::SimplePlate(cx, cy, 150.0, 20.0));
      solutions[1].push_back(
          varnu::test::SimplePlate(cx + scatter(random), cy + scatter(random), 150.0, 20.0));
      solutions[2].push_back(
          varnu::test::SimplePlate(cx + drift(random), cy + drift(random), 150.0, 20.0));
    }
    // Half the tracks cross 11 px over the set, half 55 px.
    for (int i = 0; i < kTracks; ++i) {
      TrackRecord t;
      t.X = 100 + (i % 8) * 360;
      t.Y = 100 + (i / 8) * 240;
      const double slow = i % 2 == 0 ? 1.0 : 0.2;
      t.RateX = t.RateXEnd = 10.0 * slow;
      t.RateY = t.RateYEnd = 20.0 * slow;
      t.Peak = 2000.0;
      tracks.push_back(t);
    }
    set.frame.GetMedianStack();
    set.frame.GetSpreadStack();
  }
};

void TrackConfidence(benchmark::State& state) {
  ConfidenceNight night;
  const auto& solutions = night.solutions[static_cast<std::size_t>(state.range(0))];
  TrackStampSet stamps = NewStampSet(kFrames, kConfidenceStampSlots);
  const ConfidenceTimes times{};
  for (auto _ : state)
    for (TrackRecord track : night.tracks) {
      ConfidenceFeatures f;
      benchmark::DoNotOptimize(ComputeTrackConfidence(kReferenceMean, night.set.frame, track, f,
                                                      stamps, times, 0, solutions));
    }
  state.counters["us_per_track"] = benchmark::Counter(
      static_cast<double>(kTracks) * 1e-6,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(TrackConfidence)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void NormalisedStamps(benchmark::State& state) {
  ConfidenceNight night;
  const auto& solutions = night.solutions[2];
  constexpr std::array<StampPart, 6> parts = {{{0, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}, {2, 3}}};
  TrackStampSet stamps = NewStampSet(kFrames, kConfidenceStampSlots);
  for (auto _ : state)
    for (const TrackRecord& track : night.tracks) {
      if (state.range(0) == 0) {
        BuildNormalisedStamps(kReferenceMean, night.set.frame, track, stamps, parts, solutions);
        continue;
      }
      for (const StampPart& p : parts)
        BuildTrackStamps(kReferenceMean, night.set.frame, track, stamps, p.part, p.parts, true,
                         StampIndex(p.part, p.parts, true), solutions);
    }
  state.counters["us_per_track"] = benchmark::Counter(
      static_cast<double>(kTracks) * 1e-6,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(NormalisedStamps)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

class QuietProgress : public review::ConfidenceProgress {
 public:
  bool CancelRequested() const override { return false; }
  void ShowTrack(std::string_view, int, int) override {}
};

constexpr int kStageWorkers = 8, kStageColumns = 50, kStageRows = 40;

void ConfidenceStage(benchmark::State& state) {
  ConfidenceNight night;
  std::vector<TrackRecord> tracks;
  for (int i = 0; i < kStageColumns * kStageRows; ++i) {
    TrackRecord t = night.tracks[static_cast<std::size_t>(i % 2)];
    t.X = 60 + (i % kStageColumns) * (kWidth - 180) / kStageColumns;
    t.Y = 60 + (i / kStageColumns) * (kHeight - 180) / kStageRows;
    tracks.push_back(t);
  }
  review::StampConfidenceModel model;
  model.Prepare(&night.set.frame, kReferenceMean, false, nullptr,
                night.solutions[static_cast<std::size_t>(state.range(0))]);
  QuietProgress progress;
  review::ConfidenceWorkerSetup setup;
  setup.count = kStageWorkers;
  setup.midTimes = review::ComputeSegmentMidTimes(night.set.frame.frameSlots());
  for (auto _ : state) {
    night.set.frame.tracks = tracks;
    review::ConfidenceWorkers workers(night.set.frame, &model, progress, setup, [](int) {});
  }
}
BENCHMARK(ConfidenceStage)->Arg(0)->Arg(2)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
