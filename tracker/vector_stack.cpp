#include "tracker/vector_stack.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>

#include "compute/abv_spread_motion_rows.h"
#include "compute/compute_engine.h"
#include "compute/cpu_chunks.h"
#include "compute/detector_kernels.h"
#include "compute/kernel_job.h"
#include "compute/own_rows.h"

namespace {

constexpr std::int32_t kAboveBackgroundId = 7;
constexpr std::int32_t kCountMapId = 6;

// task(y) for every row on the engine's threads. The rows y mod P of each of P pieces, P a
// few times the thread count, go to the next free thread, so that a thread the system holds
// back delays no more than its piece.
constexpr std::int32_t kPiecesPerThread = 8;

// A batch's images are kept within this many bytes, and a batch takes at most kMaxBatch
// motions: more add memory, not speed.
constexpr std::size_t kBatchBytes = std::size_t{256} << 20;
constexpr std::int32_t kMaxBatch = 4;

template <class Task>
void ForRows(ComputeEngine& engine, std::int32_t height, const Task& task) {
  const std::int32_t threads = std::max(engine.CpuThreadCount(), 1);
  // One reference in the closure keeps the pool's function object off the heap.
  const struct {
    const Task& task;
    std::int32_t height, pieces;
  } share{task, height, threads * kPiecesPerThread};
  RunChunks(CpuChunks{engine.Device()->Workers(), threads}, share.pieces, [&share](std::int32_t p) {
    for (std::int32_t y = p; y < share.height; y += share.pieces) share.task(y);
  });
}

}  // namespace

std::uint16_t VectorCountThreshold(std::uint16_t minThreshold) {
  return static_cast<std::uint16_t>(static_cast<int>(minThreshold / 200.0 * 100.0));
}

// The table of the median and spread stacks for the threshold, and the frames' bytes where
// they fit; false without the stacks.
bool VectorStack::BuildCountTable(std::uint16_t threshold) {
  const ComputeDevice& device = *engine_.Device();
  ComputeBuffer* median = engine_.GetMedianBuffer();
  ComputeBuffer* spread = engine_.GetSpreadBuffer();
  if (!median || !spread) return false;
  const std::int32_t w = device.Width(), h = device.Height();
  if (!limits_.BuiltFrom(w, h, threshold, median->Data(), spread->Data())) {
    limits_.Reset(w, h, threshold, median->Data(), spread->Data());
    ForRows(engine_, h, [&](std::int32_t y) { limits_.FillRow(y); });
  }
  const std::uint16_t* frames = device.Frames().data();
  if (!limits_.OverBuiltFrom(frames, device.FrameCount()) &&
      limits_.ResetOver(frames, device.FrameCount()))
    ForRows(engine_, h, [&](std::int32_t y) { limits_.FillOverRow(y); });
  return true;
}

// Op 1 as the engine runs it, with the table in place of the quotient; false leaves it to the
// engine.
bool VectorStack::CountOnCpu() {
  const ComputeDevice& device = *engine_.Device();
  if (!engine_.RunsOnCpu() || device.FrameCount() > 65535) return false;
  ComputeBuffer* counts = engine_.GetBuffer(kCountMapId, true);
  if (!counts || !BuildCountTable(engine_.Params().countThreshold)) return false;
  if (!engine_.Motion()) engine_.CreateMotionArrays();
  const MotionArrays& motion = *engine_.Motion();
  const CountFrames frames{device.Frames().data(), device.FrameCount(), motion.x0, motion.y0};
  const std::int32_t w = device.Width();
  std::uint16_t* out = counts->Data();
  ForRows(engine_, device.Height(), [&](std::int32_t y) {
    CountRowOverLimits(limits_, frames, y, out + static_cast<std::ptrdiff_t>(y) * w);
  });
  engine_.SetErrorCode(0);
  return true;
}

// Buffer 20 cleared; on the processor by rows on the engine's threads.
ComputeBuffer* VectorStack::ClearedDetector() {
  if (!engine_.RunsOnCpu()) return engine_.GetClearedBuffer(kDetectorImageId);
  ComputeBuffer* detector = engine_.GetBuffer(kDetectorImageId, false);
  if (!detector) return engine_.GetBuffer(kDetectorImageId, true);
  const std::int32_t w = detector->Width();
  std::uint16_t* pixels = detector->Data();
  ForRows(engine_, detector->Height(), [&](std::int32_t y) {
    std::uint16_t* row = pixels + static_cast<std::ptrdiff_t>(y) * w;
    std::fill(row, row + w, std::uint16_t{0});
  });
  return detector;
}

std::span<const std::uint16_t> VectorStack::Run(std::uint16_t minThreshold) {
  ComputeParams& params = engine_.Params();
  params.regionMode = 1;
  params.countThreshold = VectorCountThreshold(minThreshold);
  if (!CountOnCpu()) engine_.RunStackCountSpread();
  if (engine_.ErrorCode() != 0) return {};
  params.flag = 0;
  engine_.RunStackMedianAbvSpread(kAboveBackgroundId, false, false);
  if (engine_.ErrorCode() != 0) return {};
  ComputeBuffer* detector = ClearedDetector();
  engine_.RunDetectorAbv();
  if (engine_.ErrorCode() != 0 || !detector) return {};
  return detector->Pixels();
}

std::span<const std::uint16_t> StackVector(ComputeEngine& engine, std::uint16_t minThreshold) {
  return VectorStack(engine).Run(minThreshold);
}

std::int32_t VectorStack::BatchSize() const {
  const ComputeDevice& device = *engine_.Device();
  if (!engine_.RunsOnCpu() || device.FrameCount() > 65535) return 1;
  const std::size_t imageBytes =
      3 * sizeof(std::uint16_t) * static_cast<std::size_t>(device.Width()) * device.Height();
  const std::size_t fits = kBatchBytes / std::max<std::size_t>(imageBytes, 1);
  return static_cast<std::int32_t>(std::clamp<std::size_t>(fits, 1, kMaxBatch));
}

std::vector<std::span<const std::uint16_t>> VectorStack::RunBatch(
    std::span<const MotionArrays* const> motions, std::uint16_t minThreshold) {
  ComputeParams& params = engine_.Params();
  params.regionMode = 1;
  params.countThreshold = VectorCountThreshold(minThreshold);
  params.flag = 0;
  if (!engine_.RunsOnCpu() || !BuildCountTable(params.countThreshold)) return {};
  const ComputeDevice& device = *engine_.Device();
  if (engine_.FrameMask().size() != static_cast<std::size_t>(device.FrameCount()))
    engine_.SetFrameMask({});
  const std::size_t plane = static_cast<std::size_t>(device.Width()) * device.Height();
  if (batch_.size() < motions.size()) batch_.resize(motions.size());
  for (std::size_t j = 0; j < motions.size(); ++j) {
    batch_[j].counts.resize(plane);
    batch_[j].above.resize(plane);
    batch_[j].detector.resize(plane);
  }
  BatchCounts(motions);
  BatchAbove(motions);
  BatchDetectors(motions.size(), params.countThreshold);
  engine_.SetErrorCode(0);
  std::vector<std::span<const std::uint16_t>> detectors;
  for (std::size_t j = 0; j < motions.size(); ++j) detectors.emplace_back(batch_[j].detector);
  return detectors;
}

// Op 1 of every motion, row by row.
void VectorStack::BatchCounts(std::span<const MotionArrays* const> motions) {
  const ComputeDevice& device = *engine_.Device();
  const std::int32_t w = device.Width();
  std::vector<CountFrames> frames;
  for (const MotionArrays* m : motions)
    frames.push_back({device.Frames().data(), device.FrameCount(), m->x0, m->y0});
  ForRows(engine_, device.Height(), [&](std::int32_t y) {
    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y) * w;
    for (std::size_t j = 0; j < frames.size(); ++j)
      CountRowOverLimits(limits_, frames[j], y, batch_[j].counts.data() + at);
  });
}

// Op 5 of every motion, row by row, each worker in bands of rows with its own row state per
// motion; the detector rows are cleared on the way.
void VectorStack::BatchAbove(std::span<const MotionArrays* const> motions) {
  const ComputeDevice& device = *engine_.Device();
  const std::int32_t w = device.Width(), h = device.Height();
  const std::int32_t threads = std::max(engine_.CpuThreadCount(), 1);
  const AbvSpreadInput in{stack::Frames(device.Frames().data(), w, h, device.FrameCount()),
                          engine_.GetMedianBuffer()->Data(), engine_.GetSpreadBuffer()->Data(),
                          engine_.FrameMask().data(), 1};
  std::atomic<std::int32_t> next{0};
  RunChunks(CpuChunks{engine_.Device()->Workers(), threads}, threads, [&](std::int32_t index) {
    std::vector<std::unique_ptr<AbvSpreadMotionRows>> rows;
    for (std::size_t j = 0; j < motions.size(); ++j) {
      const MotionArrays& m = *motions[j];
      const stack::Motion motion(m.x0.data(), m.x1.data(), m.wx0.data(), m.wx1.data(), m.y0.data(),
                                 m.y1.data(), m.wy0.data(), m.wy1.data());
      rows.push_back(std::make_unique<AbvSpreadMotionRows>(in, motion, batch_[j].counts.data(),
                                                           batch_[j].above.data()));
    }
    KernelJob job;
    job.threadIndex = index;
    job.threadCount = threads;
    job.nextRow = &next;
    ForOwnRows(job, h, [&](std::int32_t y) {
      for (std::size_t j = 0; j < rows.size(); ++j) {
        rows[j]->Row(y);
        std::uint16_t* d = batch_[j].detector.data() + static_cast<std::ptrdiff_t>(y) * w;
        std::fill(d, d + w, std::uint16_t{0});
      }
    });
  });
}

// The detector of every motion, one after the other, each shared out by rows.
void VectorStack::BatchDetectors(std::size_t count, std::uint16_t threshold) {
  const ComputeDevice& device = *engine_.Device();
  const std::int32_t threads = std::max(engine_.CpuThreadCount(), 1);
  std::vector<std::array<KernelArg, 6>> args(count);
  std::vector<std::atomic<std::int32_t>> next(count);
  for (std::size_t j = 0; j < count; ++j) {
    args[j][0].host = batch_[j].above.data();
    args[j][1].host = batch_[j].counts.data();
    args[j][2].host = batch_[j].detector.data();
    args[j][3].intValue = device.Width();
    args[j][4].intValue = device.Height();
    args[j][5].shortValue = threshold;
  }
  RunChunks(CpuChunks{engine_.Device()->Workers(), threads}, threads, [&](std::int32_t index) {
    for (std::size_t j = 0; j < count; ++j) {
      KernelJob job;
      job.args = args[j];
      job.width = device.Width();
      job.height = device.Height();
      job.frames = device.FrameCount();
      job.threadIndex = index;
      job.threadCount = threads;
      job.nextRow = &next[j];
      DetectorAbv(job);
    }
  });
}
