// "Add Observations" of one track over 40 frames of 2048x2048, one observation a frame (Verify
// Track in advanced mode), on a set whose frames are each aimed 0.35 px rms off and solved on
// their own: catalog stars on a grid, a mover crossing the field. The argument is the number of
// workers that prepare the parts (1: one part after another). Reports seconds per run.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "astrometry/star_catalog.h"
#include "imagemodel/img_frame_test_set.h"
#include "reports/observation_context.h"
#include "review/track_observation_workers.h"
#include "tests/simple_plate.h"

namespace {

constexpr int kFrames = 40, kSize = 2048;
constexpr double kScale = 1.5;  // arcseconds per pixel
constexpr double kSky = 1000.0, kStarPeak = 3000.0, kMoverPeak = 1500.0;
constexpr double kMoverX = 300.5, kMoverY = 1020.5, kPixelsPerFrame = 2.0;
constexpr double kInterval = 10.0;  // seconds, the test set's

WCSSolution Plate(double dx, double dy) {
  WCSSolution plate = varnu::test::SimplePlate(kSize / 2.0 + dx, kSize / 2.0 + dy, 150.0, 20.0);
  plate.CD1_1 *= kScale;
  plate.CD2_2 *= kScale;
  plate.ComputeCdInverse();
  return plate;
}

// Stars 64 px apart on the undrifted grid, each a Gaussian of sigma 1.2 px.
double StarLight(double x, double y) {
  const double gx = std::round((x - 32.0) / 64.0) * 64.0 + 32.0;
  const double gy = std::round((y - 32.0) / 64.0) * 64.0 + 32.0;
  const double r2 = (x - gx) * (x - gx) + (y - gy) * (y - gy);
  return r2 > 64.0 ? 0.0 : kStarPeak * std::exp(-r2 / (2 * 1.44));
}

struct AddObservationsNight {
  std::vector<WCSSolution> solutions;
  std::vector<std::pair<int, int>> steps;  // each frame's aim, whole pixels
  std::unique_ptr<FrameOnTestSet> set;
  StarCatalog catalog{nullptr};
  ObservationContext context;
  TrackRecord track;

  AddObservationsNight() {
    std::mt19937 random(3);
    std::normal_distribution<double> drift(0.0, 0.35);
    for (int k = 0; k < kFrames; ++k) {
      const double dx = drift(random), dy = drift(random);
      solutions.push_back(Plate(dx, dy));
      steps.emplace_back(static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy)));
    }
    set = std::make_unique<FrameOnTestSet>(kFrames, kSize, kSize, [this](int k, int x, int y) {
      const double sx = x + 0.5 - steps[std::size_t(k)].first;
      const double sy = y + 0.5 - steps[std::size_t(k)].second;
      const double mx = kMoverX + kPixelsPerFrame * k,
                   r2 = (x + 0.5 - mx) * (x + 0.5 - mx) + (y + 0.5 - kMoverY) * (y + 0.5 - kMoverY);
      const double mover = r2 > 64.0 ? 0.0 : kMoverPeak * std::exp(-r2 / (2 * 1.44));
      const auto noise = static_cast<double>((x * 7919u + y * 104729u + k * 1299709u) % 41u);
      return static_cast<std::uint16_t>(kSky + StarLight(sx, sy) + mover + noise);
    });
    set->frame.SetSize(kSize, kSize);
    for (FrameSlot& slot : set->frame.frameSlots()) slot.exposure = 10.0;
    const WCSSolution grid = Plate(0.0, 0.0);
    for (int y = 32; y < kSize; y += 64)
      for (int x = 32; x < kSize; x += 64) {
        const SkyPosition at = grid.PixelToSky(x, y);
        catalog.AddStar("s", {}, at.ra, at.dec, 14.0, {}, 0,
                        kStarFromCatalog | kStarInMagnitudeLimits | kStarGenericMagnitudeUsable);
      }
    catalog.RebuildLists();
    ObservationFrame frame;
    frame.solution = solutions.front();
    frame.solved = true;
    frame.width = frame.height = kSize;
    frame.time = 1.7e9;
    frame.pixelScale = kScale;
    context.frame = frame;
    context.catalogSettings.valid = true;
    track.X = static_cast<int>(kMoverX);
    track.Y = static_cast<int>(kMoverY);
    track.RateX = track.RateXEnd = kInterval / kPixelsPerFrame;  // seconds per pixel
    track.RateY = track.RateYEnd = 1e9;
    set->frame.GetMedianStack();
  }

  TrackObservationJob Job() {
    TrackObservationJob job;
    job.context = &context;
    job.catalog = &catalog;
    job.slots = set->frame.frameSlots();
    job.width = job.height = kSize;
    job.median = {set->frame.GetMedianStack(), kSize, kSize};
    job.track = &track;
    job.frameSolutions = solutions;
    job.observationCount = kFrames;
    return job;
  }
};

void AddObservations(benchmark::State& state) {
  AddObservationsNight night;
  TrackPartsRun run;
  run.workers = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    TrackObservationJob job = night.Job();
    if (MeasureTrackParts(job, run) != 0 || job.results.size() != std::size_t(kFrames))
      state.SkipWithError("a part failed");
    benchmark::DoNotOptimize(job.results);
  }
}
BENCHMARK(AddObservations)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
