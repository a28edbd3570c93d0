/*
 * Aligns the frames of a run to frame 0 by their star patterns. Align2 loads the settings, has the
 * reference stars, grid and triangle table built from frame 0 into one Align2Run, and then passes
 * the later frames to AlignImage, either in order on the calling thread or spread over workers.
 * The preparation also settles the downsample factor and the side limit on the engine, and the
 * targets are then measured with those same values. Workers share the engine and the run;
 * progressLock guards the counters and the progress display between them.
 */
#include "astrometry/align2_engine.h"

#include <algorithm>
#include <cmath>

#include "astrometry/align2_run.h"
#include "compute/compute_buffer.h"
#include "foundation/run_status_port.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/pixel_interpolators.h"
#include "imagemodel/run_frames_port.h"
#include "platform/messages.h"
#include "platform/worker_shares.h"

namespace {

constexpr double kLargeLongestSide = 6000.0;
constexpr std::int32_t kMaxThinningPasses = 51;
constexpr double kThinningStop = 0.02;
constexpr std::int32_t kAutoDownsampleSize = 700;

LongestSideLimits SideLimits(const Align2Engine& e) {
  return {static_cast<double>(e.minLongestSide), static_cast<double>(e.maxLongestSide)};
}

// The -1 for other kernels makes Align2 skip building the table, so AlignImage then hands over an
// empty one.
std::int32_t LanczosOrder(std::int32_t interpolation) {
  switch (interpolation) {
    case kAlignLanczos3:
      return 3;
    case kAlignLanczos4:
      return 4;
    case kAlignLanczos5:
      return 5;
    default:
      return -1;
  }
}

ComputeBuffer OutputBuffer(std::int32_t width, std::int32_t height) {
  return ComputeBuffer(width, height, std::span<const std::uint16_t>());
}

// Polygon stars at the first factor of the order that finds enough; the factor is kept.
bool ExtractReferenceStars(Align2Engine& e, ImgFrame& first, Align2Run& run,
                           std::vector<std::uint16_t>& downsampled) {
  const std::int32_t w = first.width(), h = first.height();
  Align2Log(e.status, "Align2: Extracting stars for reference image...");
  const std::vector<std::int32_t> order = Align2DownsampleOrder(e.settings.downsample, w, h);
  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::int32_t factor = order[k];
    Align2Log(e.status, k == 0 ? "Starting with downsample=[%i]..." : "Trying downsample=[%i]...",
              factor);
    // The room depends on the factor, so it is made anew for each try. What remains after success
    // fits e.downsample, which lets AlignInOrder reuse it for the targets.
    downsampled = DownsampleRoom(w, h, factor);
    run.polygonStars =
        ExtractAlignStars(e.sky, first, first.pixels(), e.polygonStarLimit, factor, downsampled);
    const auto count = static_cast<std::int32_t>(run.polygonStars.size());
    if (count >= e.minStars) {
      // AlignImage extracts target stars at this factor, so both sides of the match are measured
      // at the same scale.
      e.downsample = factor;
      Align2Log(e.status, "Align2: [%i] stars returned [OK]", count);
      return true;
    }
    if (k + 1 == order.size()) {
      Align2Log(e.status, "Align2: [%i] stars returned, [%i] required.  Star extraction failed.",
                count, e.minStars);
      return false;
    }
  }
  return false;
}

// Reference polygons, once more with the longer side limit when too few come out.
bool BuildReferencePolygons(Align2Engine& e, Align2Run& run) {
  Align2Log(e.status, "Align2: Generating polygons for reference image...");
  const auto enough = [&] {
    return run.polygons.size() >= static_cast<std::size_t>(e.minPolygons);
  };
  run.polygons = AlignPolygons(run.polygonStars, SideLimits(e), e.maxPolygons);
  if (!enough()) {
    Align2Log(e.status,
              "Align2: [%i] polygons returned; trying again with larger max poly side length...",
              static_cast<std::int32_t>(run.polygons.size()));
    // The raised limit stays on the engine because AlignImage reads it for the target triangles.
    // With the default of 2000, a reference triangle with a 3000 pixel side could otherwise find
    // no counterpart.
    e.maxLongestSide = static_cast<std::int32_t>(kLargeLongestSide);
    run.polygons = AlignPolygons(run.polygonStars, SideLimits(e), e.maxPolygons);
    if (!enough()) {
      Align2Log(e.status, "Align2: [%i] polygons returned; [%i] are required",
                static_cast<std::int32_t>(run.polygons.size()), e.minPolygons);
      return false;
    }
  }
  Align2Log(e.status, "Align2: [%i] polygons returned [OK]",
            static_cast<std::int32_t>(run.polygons.size()));
  return true;
}

// The order matters: the star map reads polygonStars, the grid is built over fullStars, and the
// table is built over polygons, so each source must be complete before what is derived from it.
// Any failure returns before the loop starts, with no target touched.
bool PrepareReference(Align2Engine& e, ImgFrame& first, Align2Run& run,
                      std::vector<std::uint16_t>& downsampled) {
  const std::int32_t w = first.width(), h = first.height();
  if (!ExtractReferenceStars(e, first, run, downsampled)) return false;
  run.starMap = BuildReferenceStarMap(run.polygonStars, w, h);
  run.fullStars = ExtractAlignStars(e.sky, first, first.pixels(), kAlign2FullStarLimit, 1, {});
  // The grid files stars by transformed position, so the reference stars need theirs set before
  // DescribeStars runs.
  KeepOwnPositions(run.fullStars);
  run.grid.emplace(DescribeStars(run.fullStars, w, h));
  if (!BuildReferencePolygons(e, run)) return false;
  run.table.emplace(run.polygons);
  return true;
}

// Takes progressLock itself, so the caller must have released it: the mutex is not recursive. The
// index is zero-based and the log line counts from one, so index 1 of 5 frames reads 2/5.
void RecordOutcome(Align2Engine& e, ImgFrame& frame, std::int32_t outcome, std::int32_t index,
                   std::int32_t count) {
  {
    std::lock_guard lock(e.progressLock);
    if (outcome == 0) {
      ++e.alignedCount;
    } else {
      ++e.failedCount;
      // A frame that failed is still unaligned, so it is barred from being saved with the aligned
      // ones.
      frame.savingEnabled = false;
    }
  }
  Align2Log(e.status,
            outcome == 0 ? "Align2: [ OK ] Aligned image %i/%i"
                         : "Align2: [FAIL] Failed to align image %i/%i",
            index + 1, count);
}

void AlignInOrder(Align2Engine& e, Align2Run& run, std::span<std::uint16_t> downsampled) {
  const auto& frames = e.frames.RunFrames();
  const auto n = static_cast<std::int32_t>(frames.size());
  ImgFrame& first = *frames.front();
  ComputeBuffer output = OutputBuffer(first.width(), first.height());
  // Frame 0 can serve as the carrier because results go to the output buffer and then to the
  // target, leaving the reference pixels alone.
  const Align2Carrier carrier{first, downsampled, output};
  for (std::int32_t i = 1; i < n; ++i) {
    // Stopping here leaves the counters short of the number of targets, which is how LogSummary
    // recognises an abort.
    if (e.status.IsAbortRequested()) break;
    e.status.SetProgressStatus("Aligning image", i, n);
    e.status.SetProgressPos(i);
    RecordOutcome(e, *frames[i], e.AlignImage(carrier, run, frames[i]->pixels()), i, n);
  }
}

// Worker t of threads takes images t + 1, t + 1 + threads, ... on its own clone of frame 0.
void AlignShare(Align2Engine& e, Align2Run& run, std::int32_t t, std::int32_t threads) {
  const auto& frames = e.frames.RunFrames();
  const auto n = static_cast<std::int32_t>(frames.size());
  // Work on the carrier goes through this worker's own clone, downsample room and output buffer,
  // so workers do not write into each other's intermediate images.
  const std::unique_ptr<ImgFrame> frame = frames.front()->Clone();
  std::vector<std::uint16_t> downsampled =
      DownsampleRoom(frame->width(), frame->height(), e.downsample);
  ComputeBuffer output = OutputBuffer(frame->width(), frame->height());
  const Align2Carrier carrier{*frame, downsampled, output};
  // Here i is the target's index minus one. With 6 frames and 2 workers, worker 0 takes i = 0, 2,
  // 4 (images 1, 3, 5) and worker 1 takes i = 1, 3 (images 2, 4).
  for (std::int32_t i = 0; i <= n - 2; ++i) {
    if (e.status.IsAbortRequested()) break;
    if (i % threads != t) continue;
    {
      // This scope must end before RecordOutcome, which takes the same lock.
      std::lock_guard lock(e.progressLock);
      // Workers start images out of order; the maximum keeps the display from moving back. If
      // image 4 has been announced and another worker then starts image 3, it still shows 4.
      e.progressMax = std::max(e.progressMax, i + 1);
      e.status.SetProgressStatus("Aligning image", e.progressMax, n);
      e.status.SetProgressPos(e.progressMax);
    }
    ImgFrame& target = *frames[i + 1];
    RecordOutcome(e, target, e.AlignImage(carrier, run, target.pixels()), i + 1, n);
  }
}

void AlignOnWorkers(Align2Engine& e, Align2Run& run, std::int32_t threads) {
  platform::RunWorkerShares(threads, [&](int t) { AlignShare(e, run, t, threads); });
}

// Reads the counters without the lock, so it belongs after the workers' return. With 9 targets, 5
// aligned and 1 failed make 6, which is reported as an abort; 8 and 1 make 9, reported as one
// failure.
void LogSummary(const Align2Engine& e, std::int32_t targets) {
  if (e.alignedCount + e.failedCount != targets) {
    Align2Log(e.status, "Align2: Processing aborted.");
  } else if (e.alignedCount == targets) {
    Align2Log(e.status, "Align2: All images aligned OK");
  } else {
    Align2Log(e.status, "Align2: %i image(s) failed to align", e.failedCount);
  }
}

}  // namespace

Align2Engine::Align2Engine(const RunStatusPort& status, RunFramesPort& frames,
                           const SkyBackgroundSettings& sky)
    : status(status), frames(frames), sky(sky) {}

void Align2Engine::StartStopwatch() {
  stopwatchStart = std::chrono::steady_clock::now();
  stopwatchRunning = true;
  elapsedMs = 0.0;
}

// elapsedMs keeps the reading of the previous enabled call, and the delta is the distance from it:
// calls at 120 ms and 150 ms log deltas of 120 and 30. A disabled call neither starts the
// stopwatch nor moves that reading.
void Align2Engine::LogStopwatch(std::string_view label, bool enabled, bool withDelta) {
  if (!enabled) return;
  double delta = 0.0;
  if (!stopwatchRunning) {
    StartStopwatch();
  } else {
    const std::chrono::duration<double, std::milli> since =
        std::chrono::steady_clock::now() - stopwatchStart;
    delta = since.count() - elapsedMs;
    elapsedMs = since.count();
  }
  const std::string name(label);
  if (withDelta) {
    Align2Log(status, "Align2: [%s] Delta=[%8.3f] Elapsed=[%8.3f] ms", name.c_str(), delta,
              elapsedMs);
  } else {
    Align2Log(status, "Align2: [%s] Elapsed=[%8.3f] ms", name.c_str(), elapsedMs);
  }
}

bool Align2(Align2Engine& e) {
  const auto& frames = e.frames.RunFrames();
  if (frames.empty() || !frames.front()) return false;
  const auto n = static_cast<std::int32_t>(frames.size());
  if (n == 1) {
    Align2Log(e.status, "Align2: At least two images are required.");
    return false;
  }
  // Loading replaces the whole settings object, so the run's overrides have to come afterwards.
  LoadAlignSettings(e.settings);
  if (e.overrides) e.overrides(e.settings);
  ImgFrame& first = *frames.front();
  Align2Log(e.status, "Align2: Initializing...");
  Align2Run run(PixelFrame{first.pixels(), first.width(), first.height()});
  std::vector<std::uint16_t> downsampled;
  if (!PrepareReference(e, first, run, downsampled)) return false;

  Align2Log(e.status, "Align2: Aligning images...");
  e.StartStopwatch();
  e.alignedCount = e.failedCount = e.progressMax = 0;
  // Frame 0 is announced as aligned but not counted, which is why LogSummary is given n - 1.
  Align2Log(e.status, "Align2: [ OK ] Aligned image %i/%i", 1, n);
  run.lanczosOrder = LanczosOrder(e.settings.interpolation);
  if (run.lanczosOrder > 0) {
    run.lanczosTable.assign(kLanczosTableSize, 0.0f);
    BuildLanczosTable(run.lanczosTable, run.lanczosOrder);
  }
  e.status.SetProgressStatus("Aligning images", 0, 1);
  e.status.SetProgressRange(0, 1);
  e.status.SetProgressPos(0);

  // Below 1 (possible from the command line) counts as one thread.
  const std::int32_t threads = std::clamp(e.settings.threads, 1, kAlign2MaxThreads);
  if (threads == 1) {
    AlignInOrder(e, run, downsampled);
  } else {
    AlignOnWorkers(e, run, threads);
  }
  e.LogStopwatch("End stopwatch", true, false);
  e.status.SetProgressStatus("Threads have returned", 0, 1);
  LogSummary(e, n - 1);
  // Failed images or an abort still give true; the counters tell how the targets fared.
  return true;
}

// The second factor is the fallback when the first finds too few stars. In automatic mode both
// sides must reach 700 for factor 4: 4000 x 3000 gives {4, 1}, while 1200 x 600 gives {2, 1}.
std::vector<std::int32_t> Align2DownsampleOrder(std::int32_t setting, std::int32_t width,
                                                std::int32_t height) {
  if (setting == 1) return {1, 2};
  if (setting >= 2) return {setting, 1};
  const bool large = width >= kAutoDownsampleSize && height >= kAutoDownsampleSize;
  return {large ? 4 : 2, 1};
}

// Each pass drops one polygon in step, spread evenly over the list, and the survivors keep their
// order. With a limit of 75000, 187460 polygons have a surplus share of 0.60, so step 2 leaves
// 93730; the share is then 0.20, and step 5 leaves 74984.
void ThinPolygons(std::vector<StarPolygon>& polygons, std::size_t maxPolygons) {
  for (std::int32_t pass = 0; pass < kMaxThinningPasses && polygons.size() > maxPolygons; ++pass) {
    const double count = static_cast<double>(polygons.size());
    const double share = (count - static_cast<double>(maxPolygons)) / count;
    // A surplus under 2 percent is accepted, so the result can exceed the limit slightly: 76000
    // against 75000 is a share of 0.013 and stays.
    if (share < kThinningStop) return;
    // The lower bound of 2 matters for large surpluses: a share of 0.75 rounds to step 1, which
    // would drop the whole list.
    const auto step =
        static_cast<std::size_t>(std::max(2, static_cast<std::int32_t>(1.0 / share + 0.5)));
    std::vector<StarPolygon> kept;
    kept.reserve(polygons.size());
    for (std::size_t i = 0; i < polygons.size(); ++i)
      if (i % step != 0) kept.push_back(std::move(polygons[i]));
    polygons = std::move(kept);
  }
}
