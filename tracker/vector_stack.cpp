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

// The table of the median and spread stacks for the threshold, and with bytes the frames' bytes
// where they fit; false without the stacks.
bool VectorStack::BuildCountTable(std::uint16_t threshold, bool bytes) {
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
  if (bytes && !limits_.OverBuiltFrom(frames, device.FrameCount()) &&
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

// Op 1 on the device over marks made once from the table; false leaves it to the engine.
bool VectorStack::CountOnDevice() {
  if (engine_.RunsOnCpu() || !BuildCountTable(engine_.Params().countThreshold, false)) return false;
  return planes_.Count(engine_, limits_);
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
  if (!CountOnCpu() && !CountOnDevice()) engine_.RunStackCountSpread();
  if (engine_.ErrorCode() != 0) return {};
  params.flag = 0;
  if (!planes_.AboveBackground(engine_, kAboveBackgroundId))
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

bool VectorStack::QueuesMotions() const {
  return engine_.RunsOnCpu() && engine_.Device()->FrameCount() <= 65535;
}

bool VectorStack::PrepareGroups(std::uint16_t minThreshold) {
  if (!QueuesMotions()) return false;
  ComputeParams& params = engine_.Params();
  params.regionMode = 1;
  params.countThreshold = VectorCountThreshold(minThreshold);
  params.flag = 0;
  if (!BuildCountTable(params.countThreshold)) return false;
  const ComputeDevice& device = *engine_.Device();
  if (engine_.FrameMask().size() != static_cast<std::size_t>(device.FrameCount()))
    engine_.SetFrameMask({});
  const std::int32_t w = device.Width(), h = device.Height();
  group_.limits = &limits_;
  group_.above = AbvSpreadInput{stack::Frames(device.Frames().data(), w, h, device.FrameCount()),
                                engine_.GetMedianBuffer()->Data(),
                                engine_.GetSpreadBuffer()->Data(), engine_.FrameMask().data(), 1};
  group_.threshold = params.countThreshold;
  engine_.SetErrorCode(0);
  return true;
}

void VectorStack::RunGroup(MotionGroupRows& rows, std::span<const MotionArrays* const> motions,
                           DetectorRowSink& sink) const {
  rows.Run(group_, motions, sink);
}

namespace {

// Hits written into a cleared detector image.
class ImageSink final : public DetectorRowSink {
 public:
  ImageSink(std::uint16_t* image, std::int32_t w) : image_(image), w_(w) {}
  void Hits(std::size_t, std::int32_t y, std::span<const DetectorHit> hits) override {
    for (const DetectorHit& hit : hits)
      image_[static_cast<std::ptrdiff_t>(y) * w_ + hit.x] = hit.value;
  }

 private:
  std::uint16_t* image_;
  std::int32_t w_;
};

}  // namespace

std::vector<std::span<const std::uint16_t>> VectorStack::RunBatch(
    std::span<const MotionArrays* const> motions, std::uint16_t minThreshold) {
  if (!PrepareGroups(minThreshold)) return {};
  const ComputeDevice& device = *engine_.Device();
  const std::int32_t w = device.Width(), h = device.Height();
  const std::size_t plane = static_cast<std::size_t>(w) * h;
  if (batch_.size() < motions.size()) batch_.resize(motions.size());
  for (std::size_t j = 0; j < motions.size(); ++j) batch_[j].assign(plane, 0);
  const std::int32_t threads = std::max(engine_.CpuThreadCount(), 1);
  while (lanes_.size() < static_cast<std::size_t>(threads))
    lanes_.push_back(std::make_unique<MotionGroupRows>(w, h));
  std::atomic<std::size_t> next{0};
  RunChunks(CpuChunks{engine_.Device()->Workers(), threads}, threads, [&](std::int32_t lane) {
    for (std::size_t j = next++; j < motions.size(); j = next++) {
      ImageSink sink(batch_[j].data(), w);
      RunGroup(*lanes_[static_cast<std::size_t>(lane)], motions.subspan(j, 1), sink);
    }
  });
  std::vector<std::span<const std::uint16_t>> detectors;
  for (std::size_t j = 0; j < motions.size(); ++j) detectors.emplace_back(batch_[j]);
  return detectors;
}
