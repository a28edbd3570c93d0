#include "tracker/vector_stack.h"

#include <algorithm>

#include "compute/compute_engine.h"
#include "compute/cpu_chunks.h"

namespace {

constexpr std::int32_t kAboveBackgroundId = 7;
constexpr std::int32_t kCountMapId = 6;

// task(y) for every row on the engine's threads. The rows y mod P of each of P pieces, P a
// few times the thread count, go to the next free thread, so that a thread the system holds
// back delays no more than its piece.
constexpr std::int32_t kPiecesPerThread = 8;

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

// Op 1 as the engine runs it, with the table in place of the quotient; false leaves it to the
// engine.
bool VectorStack::CountOnCpu() {
  const ComputeDevice& device = *engine_.Device();
  if (!engine_.RunsOnCpu() || device.FrameCount() > 65535) return false;
  ComputeBuffer* median = engine_.GetMedianBuffer();
  ComputeBuffer* spread = engine_.GetSpreadBuffer();
  ComputeBuffer* counts = engine_.GetBuffer(kCountMapId, true);
  if (!median || !spread || !counts) return false;
  if (!engine_.Motion()) engine_.CreateMotionArrays();
  const std::int32_t w = device.Width(), h = device.Height();
  const std::uint16_t threshold = engine_.Params().countThreshold;
  if (!limits_.BuiltFrom(w, h, threshold, median->Data(), spread->Data())) {
    limits_.Reset(w, h, threshold, median->Data(), spread->Data());
    ForRows(engine_, h, [&](std::int32_t y) { limits_.FillRow(y); });
  }
  const MotionArrays& motion = *engine_.Motion();
  const CountFrames frames{device.Frames().data(), device.FrameCount(), motion.x0, motion.y0};
  if (!limits_.OverBuiltFrom(frames.base, frames.count) &&
      limits_.ResetOver(frames.base, frames.count))
    ForRows(engine_, h, [&](std::int32_t y) { limits_.FillOverRow(y); });
  std::uint16_t* out = counts->Data();
  ForRows(engine_, h, [&](std::int32_t y) {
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
