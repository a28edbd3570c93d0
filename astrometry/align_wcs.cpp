/*
 * Aligns frames through their plate solutions instead of matching stars. AlignWCS checks that
 * enough frames are solved and picks the reference; Run then loads the settings, builds the
 * reference's sky grid and sends the other frames through AlignTarget, in order or on workers. For
 * each target a mapping grid is built against the reference, the pixels are resampled into an
 * output buffer and copied back over the target. The context's counters are shared, and its lock
 * guards them while workers run.
 */
#include "astrometry/align_wcs.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "astrometry/align_settings.h"
#include "astrometry/reference_image.h"
#include "astrometry/star_quality_sampling.h"
#include "compute/compute_buffer.h"
#include "compute/compute_device.h"
#include "foundation/run_status_port.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/pixel_interpolators.h"
#include "imagemodel/run_frames_port.h"
#include "improc/progress_log.h"

namespace {

std::string Counted(std::int32_t index, std::int32_t total) {
  return "[" + std::to_string(index) + "/" + std::to_string(total) + "]";
}

std::string ElapsedLine(double ms) {
  char text[96];
  std::snprintf(text, sizeof text, "AlignWCS: [%s] Elapsed=[%8.3f] ms", "End stopwatch", ms);
  return text;
}

// The added 1 stands for the reference, which is in neither counter. With 10 frames, 8 aligned and
// 1 failed add up to 10, so the failure is reported; 5 and 1 give 7, which means the loop was
// stopped.
std::string SummaryLine(const AlignWcsContext& c, std::int32_t frames) {
  if (c.alignedCount + c.failedCount + 1 != frames) return "AlignWCS: Processing aborted.";
  if (c.failedCount > 0)
    return "AlignWCS: " + std::to_string(c.failedCount) + " image(s) failed to align";
  return "AlignWCS: All OK";
}

ComputeBuffer ZeroedOutput(std::int32_t width, std::int32_t height) {
  return ComputeBuffer(width, height, std::span<const std::uint16_t>());
}

void FreeGrids(std::vector<float>& x, std::vector<float>& y) {
  x = {};
  y = {};
}

void RunWorkers(AlignWcsContext& c, std::int32_t referenceIndex, WcsAlignParams params,
                std::int32_t workers) {
  const ImgFrame& first = *c.frames.RunFrames().front();
  // The parallelism comes from the workers here, so each resampling is limited to one thread.
  params.threads = 1;
  // Leaving this function joins the jthreads. Run depends on that: the workers hold pointers to
  // the context and to the reference, and the totals are read right afterwards.
  std::vector<std::jthread> threads;
  for (std::int32_t t = 0; t < workers; ++t) {
    // Each record owns a clone of frame 0 as its carrier and is moved into the thread.
    AlignWcsWorkerRecord record{&c,
                                first.Clone(),
                                params,
                                t,
                                workers,
                                static_cast<std::int32_t>(c.frames.RunFrames().size()),
                                first.width(),
                                first.height(),
                                referenceIndex};
    threads.emplace_back(AlignWcsWorker, std::move(record));
  }
}

}  // namespace

// Relies on the interpolation codes being consecutive: bilinear gives op 27 and each following
// code one more. kAlignLanczos3 gives order 3 and the code after it order 4; kernels below it get
// -1. A code outside the range returns the default choice.
WcsKernelChoice ChooseWcsKernel(std::int32_t interpolation) {
  if (interpolation < kAlignBilinear || interpolation > kAlignLanczos5) return {};
  const std::int32_t op = 27 + (interpolation - kAlignBilinear);
  const std::int32_t order =
      interpolation >= kAlignLanczos3 ? 3 + (interpolation - kAlignLanczos3) : -1;
  return {op, order};
}

// Takes no lock itself; the workers call it while holding the context's lock so that the three
// updates stay together.
void AlignWcsContext::ShowProgress(std::int32_t index, std::int32_t total) {
  status.SetProgressStatus("Aligning image", index, total);
  status.SetProgressRange(0, total);
  status.SetProgressPos(index);
}

// The carrier runs the device work, while the target supplies the pixels and the grid. A missing
// mapping grid and a failed resampling end the same way: the target's pixels stay unchanged, it is
// counted as failed and it is not saved.
void AlignWcsContext::AlignTarget(ImgFrame& carrier, ImgFrame& target, const WcsAlignParams& params,
                                  ComputeBuffer& output) {
  bool aligned = false;
  if (target.BuildWcsMappingGrid(*params.reference)) {
    ComputeBuffer input(target.width(), target.height(), target.pixels());
    const GridSize size = target.coordinateGridSize();
    WcsResampleRequest r;
    r.input = &input;
    r.output = &output;
    r.width = target.width();
    r.height = target.height();
    r.gridX = target.grids.mapGridX;
    r.gridY = target.grids.mapGridY;
    r.gridWidth = size.columns;
    r.gridHeight = size.rows;
    r.gridStep = target.gridStep;
    r.lanczosTable = params.lanczosTable;
    // The grid holds pixel indexes, so a turned frame needs no one-pixel shift.
    r.ringing = params.ringing;
    r.threads = params.threads;
    r.op = params.op;
    aligned = carrier.AlignWcsOnDevice(r);
    // The count is the target's own pixel number, so the output, sized from frame 0, has to hold
    // at least that many.
    if (aligned) std::copy_n(output.Pixels().begin(), input.PixelCount(), target.pixels().begin());
    FreeGrids(target.grids.mapGridX, target.grids.mapGridY);
  }
  // Taken only after the resampling, so workers wait for each other over the counters and not over
  // the image work.
  std::lock_guard guard(lock);
  if (aligned) {
    ++alignedCount;
    return;
  }
  target.savingEnabled = false;
  ++failedCount;
}

void AlignWcsContext::AlignSequential(std::int32_t referenceIndex, const WcsAlignParams& params) {
  std::vector<std::unique_ptr<ImgFrame>>& run = frames.RunFrames();
  const auto n = static_cast<std::int32_t>(run.size());
  ImgFrame& carrier = *run.front();
  ComputeBuffer output = ZeroedOutput(carrier.width(), carrier.height());
  for (std::int32_t i = 0; i < n; ++i) {
    SendProgressLog(status, "AlignWCS: Aligning image " + Counted(i + 1, n));
    ShowProgress(i, n);
    // The reference is skipped after its progress has been shown, so the display still passes
    // through each position.
    if (i == referenceIndex) continue;
    // A stop here leaves the counters short, which SummaryLine reports as an abort.
    if (status.IsAbortRequested()) break;
    AlignTarget(carrier, *run[static_cast<std::size_t>(i)], params, output);
  }
}

void AlignWcsWorker(AlignWcsWorkerRecord record) {
  AlignWcsContext& c = *record.context;
  ComputeBuffer output = ZeroedOutput(record.width, record.height);
  for (std::int32_t i = 0; i < record.frames; ++i) {
    if (i == record.referenceIndex) continue;
    if (c.status.IsAbortRequested()) break;
    // The share is taken from the plain frame index, with the reference's place left empty. With 6
    // frames, 2 workers and reference 2, worker 0 takes frames 0 and 4, and worker 1 takes 1, 3
    // and 5.
    if (i % record.workers != record.worker) continue;
    {
      // The scope has to close before AlignTarget, which takes the same lock and would otherwise
      // block forever.
      std::lock_guard guard(c.lock);
      SendProgressLog(c.status, "AlignWCS: Aligning image " + Counted(i + 1, record.frames));
      // Frames start out of order across workers; the maximum keeps the progress from stepping
      // back.
      c.progressMax = std::max(c.progressMax, i);
      c.ShowProgress(c.progressMax, record.frames);
    }
    c.AlignTarget(*record.carrier, *c.frames.RunFrames()[static_cast<std::size_t>(i)],
                  record.params, output);
  }
}

void AlignWcsContext::Run(std::int32_t referenceIndex) {
  AlignSettings settings;
  LoadAlignSettings(settings);
  // Applied after loading, which would otherwise overwrite the overrides.
  if (overrides) overrides(settings);
  const auto start = std::chrono::steady_clock::now();
  const auto n = static_cast<std::int32_t>(frames.RunFrames().size());
  ImgFrame& reference = *frames.RunFrames()[static_cast<std::size_t>(referenceIndex)];
  const WcsKernelChoice kernel = ChooseWcsKernel(settings.interpolation);
  std::vector<float> table(kLanczosTableSize);
  BuildLanczosTable(table, kernel.lanczosOrder);
  status.SetProgressStatus("Aligning images", 0, 1);
  status.SetProgressRange(0, 1);
  status.SetProgressPos(0);
  // Done once before any target starts, since the targets are all mapped against this one frame.
  reference.BuildSkyCoordinateGrid();
  alignedCount = failedCount = progressMax = 0;
  // Points at the reference and is given the local table, so both must last until the last target
  // is done; the two branches below finish their work before returning.
  const WcsAlignParams params{&reference, table, kAlignWcsRinging, settings.threads, kernel.op};
  const ComputeDevice* device = frames.RunFrames().front()->device();
  // Without a device, or with one in processor mode, frames go one at a time and the thread
  // setting is passed to the resampling. Otherwise the setting becomes the number of workers, held
  // between 1 and kAlignWcsMaxWorkers, so 0 still gives one worker.
  if (!device || device->CpuMode())
    AlignSequential(referenceIndex, params);
  else
    RunWorkers(*this, referenceIndex, params, std::clamp(settings.threads, 1, kAlignWcsMaxWorkers));
  elapsedMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  SendProgressLog(status, ElapsedLine(elapsedMs));
  SendProgressLog(status, SummaryLine(*this, n));
  reference.grids.skyGridRA = {};
  reference.grids.skyGridDec = {};
}

// Returns false only when the run cannot start, with referenceIndex left at -1. Once Run has been
// called the result is true even if images failed; the context's counters hold the outcome.
bool AlignWCS(AlignWcsContext& context, std::int32_t& referenceIndex) {
  referenceIndex = -1;
  const RunStatusPort& status = context.status;
  RunFramesPort& frames = context.frames;
  const auto n = static_cast<std::int32_t>(frames.RunFrames().size());
  if (n < 2) {
    SendProgressLog(status, "AlignWCS: At least two images are required.");
    return false;
  }
  const auto solved = static_cast<std::int32_t>(
      std::count_if(frames.RunFrames().begin(), frames.RunFrames().end(),
                    [](const auto& frame) { return frame->plateSolutionValid(); }));
  SendProgressLog(status, "AlignWCS: " + std::to_string(solved) + "/" + std::to_string(n) +
                              " images have been plate solved.");
  // Two is the least that makes sense: one solved frame as reference and one to align to it. A
  // partly solved set goes on with a warning.
  if (solved < 2) {
    SendProgressLog(status, "AlignWCS: At least two images must be plate solved.");
    return false;
  }
  SendProgressLog(status, solved == n
                              ? "AlignWCS: All images have been plate solved [OK]"
                              : "AlignWCS: Not all images have been plate solved [Warning]");
  SendProgressLog(status, "AlignWCS: Identifying reference image...");
  std::int32_t chosen = -1;
  // Star quality is sampled only when no reference can be found among the frames directly.
  if (!FindReferenceImageIndex(frames.RunFrames(), chosen)) {
    SendProgressLog(status, "Identifying optimal reference image...");
    // The choice indexes the image list, which may hold more images than the run loaded.
    if (!SampleStarQuality(frames, status, context.sky, chosen, true) || chosen >= n) {
      SendProgressLog(status, "AlignWCS: Failed to identify reference image.");
      return false;
    }
  }
  referenceIndex = chosen;
  SendProgressLog(status, "AlignWCS: Reference image idx=[" + std::to_string(chosen) + "]");
  context.Run(chosen);
  SendProgressLog(status, "AlignWCS: Alignment completed.");
  return true;
}
