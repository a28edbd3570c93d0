// The confidence stage on a 12-frame 2048x2048 set of sky noise, 64 tracks spread over it.
// TrackConfidence times the stamps and features of each track: on the set held still with
// one plate solution for every frame (0), each frame solved on its own (1, the solutions scatter
// by a fiftieth of a pixel), and each frame aimed 0.35 px rms off and solved on its own (2).
// NormalisedStamps times a track's six normalised stamps on the drifting set, made together on
// the frames' own pixels stepped along the sky (0) or each on the frames resampled along the
// sky (1). Both report microseconds per track.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "imagemodel/img_frame_test_set.h"
#include "tests/simple_plate.h"
#include "tracker/compute_stack_shifts.h"
#include "tracker/track_confidence_features.h"

namespace {

constexpr int kFrames = 12, kSize = 2048, kTracks = 64;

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
  FrameOnTestSet set{kFrames, kSize, kSize, Noise};
  std::vector<TrackRecord> tracks;
  std::array<std::vector<WCSSolution>, 3> solutions;

  ConfidenceNight() {
    for (int k = 0; k < kFrames; ++k) set.frame.frameSlots()[k].exposure = 60.0;
    std::mt19937 random(3);
    std::normal_distribution<double> scatter(0.0, 0.02), drift(0.0, 0.35);
    for (int k = 0; k < kFrames; ++k) {
      const double c = kSize / 2.0;
      solutions[0].push_back(varnu::test::SimplePlate(c, c, 150.0, 20.0));
      solutions[1].push_back(
          varnu::test::SimplePlate(c + scatter(random), c + scatter(random), 150.0, 20.0));
      solutions[2].push_back(
          varnu::test::SimplePlate(c + drift(random), c + drift(random), 150.0, 20.0));
    }
    for (int i = 0; i < kTracks; ++i) {
      TrackRecord t;
      t.X = 100 + (i % 8) * 240;
      t.Y = 100 + (i / 8) * 240;
      t.RateX = t.RateXEnd = 10.0;
      t.RateY = t.RateYEnd = 20.0;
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

}  // namespace
