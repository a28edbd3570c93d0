// The calibration of one frame of the set on the first frame's engine (ops 12 and 13).

#include <algorithm>
#include <cmath>

#include "compute/compute_device.h"
#include "compute/compute_engine.h"
#include "imagemodel/img_frame.h"

namespace {

constexpr std::int32_t kCalibratedId = 17;
constexpr std::int32_t kSmoothSourceId = 18;
constexpr std::int32_t kSmoothOutputId = 19;

// Each pass smooths buffer 18 into 19; the last one may divide the calibrated image by it.
ComputeBuffer* RunPseudoFlatPasses(ComputeEngine& e, const FrameCalibration& r,
                                   ComputeBuffer& calibrated) {
  const std::int32_t window = std::clamp(r.window, 1, kMaxPseudoFlatWindow);
  ComputeParams& p = e.Params();
  p.sourceSelection = 1;
  p.orderStatistic = static_cast<std::int32_t>(r.percent / 100.0 * window);
  p.useMean = 0;
  p.scale = static_cast<float>(r.targetLevel);
  p.windowLength = static_cast<std::uint16_t>(window);
  e.SetBuffer(kSmoothSourceId, calibrated.Pixels());
  ComputeBuffer* out = nullptr;
  for (std::int32_t pass = 0; pass < r.passes; ++pass) {
    const bool last = pass == r.passes - 1;
    p.normalise = last && r.lastPassMode == 1 ? 1 : 0;
    e.RunCalSmooth();
    out = e.GetBuffer(kSmoothOutputId, false);
    if (!out) return nullptr;
    if (!last) e.SetBuffer(kSmoothSourceId, out->Pixels());
  }
  return out;
}

}  // namespace

ComputeBuffer* ImgFrame::CalibrateFrame(const FrameCalibration& r) {
  if (!device_ || r.frameIndex < 0 || r.frameIndex >= device_->FrameCount()) return nullptr;
  if (!AttachEngine({}, device_->CpuThreadCount())) return nullptr;
  ComputeEngine& e = *engine_;
  ComputeParams& p = e.Params();
  p.useDark = 1;
  p.useFlat = 1;
  p.darkScale = static_cast<float>(r.offsetWeight);
  p.flatScale = static_cast<float>(r.flatLevel);
  p.gain = r.scale;
  p.offset = r.pedestal;
  p.frameIndex = static_cast<std::uint16_t>(r.frameIndex);
  // On the processor a result that only goes into the frame is written there directly; a
  // later call that keeps its result gets a buffer of its own, never a frame's pixels.
  const bool inPlace = r.passes <= 0 && !r.keepInEngine && !device_->HasContext();
  if (ComputeBuffer* last = e.GetBuffer(kCalibratedId, false); last && last->Borrowed())
    e.ReleaseBuffer(kCalibratedId);
  if (inPlace) e.BorrowBuffer(kCalibratedId, device_->Frame(r.frameIndex));
  e.RunCalPreSmooth(r.flatBufferId);
  ComputeBuffer* result = e.GetBuffer(kCalibratedId, false);
  if (inPlace) return result;
  if (result && r.passes > 0) result = RunPseudoFlatPasses(e, r, *result);
  if (!result) return nullptr;
  if (!r.keepInEngine) {
    std::span<std::uint16_t> to = device_->Frame(r.frameIndex);
    std::span<const std::uint16_t> from = result->Pixels();
    std::copy_n(from.begin(), std::min(from.size(), to.size()), to.begin());
  }
  return result;
}

void ImgFrame::SetPixelSlice(std::span<std::uint16_t> pixels, std::int32_t width,
                             std::int32_t height) {
  pixels_ = pixels;
  width_ = width;
  height_ = height;
}
