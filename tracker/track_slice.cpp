// The tracking driver of one slice: stacks the set along this slice's motion vectors and keeps
// the consistent peaks as detections on the slice's frame.

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "imagemodel/img_frame.h"
#include "shell/skyloom_dlg.h"
#include "tracker/detection_spread.h"
#include "tracker/eval_thresholds_run.h"
#include "tracker/motion_limits.h"
#include "tracker/motion_steps.h"
#include "tracker/node_share.h"
#include "tracker/tracking_progress.h"
#include "tracker/vector_stack.h"

namespace {

using Clock = std::chrono::steady_clock;

// x and y signs of the quadrants; vector (sign x outer, sign y inner).
constexpr int kQuadrantSigns[4][2] = {{1, 1}, {-1, -1}, {-1, 1}, {1, -1}};
constexpr auto kPauseWait = std::chrono::milliseconds(500);
constexpr auto kStatusInterval = std::chrono::seconds(1);

bool IsNoVector(double rateX, double rateY) {
  return std::fabs(rateX) >= kNoMotionThreshold && std::fabs(rateY) >= kNoMotionThreshold;
}

MotionLimits LimitsOf(const TrackerParams& p) {
  return {p.LimitSpeed != 0, p.SpeedMin, p.SpeedMax, p.LimitPA != 0, p.PAMin, p.PAMax};
}

SearchBorder SearchBoxOf(const TrackerParams& p, std::int32_t width, std::int32_t height) {
  if (!p.CropEdges) return {0, width, 0, height};
  return {p.CropPixels, width - p.CropPixels, p.CropPixels, height - p.CropPixels};
}

class SliceRun {
 public:
  SliceRun(ImgFrame& frame, const CSkyloomDlg& owner, const TrackerParams& params,
           std::int32_t slice, std::int32_t slices)
      : frame_(frame),
        owner_(owner),
        progress_(owner.trackingProgress),
        params_(params),
        engine_(frame.engine()),
        stack_(engine_),
        slice_(slice),
        slices_(slices < 1 ? 1 : slices),
        prefix_(frame.device()->CpuMode() ? "(CPU) " : "(GPU) "),
        geometry_{frame.pixelScale(), frame.orientation(), frame.flipped()},
        limits_(LimitsOf(params)),
        limited_(params.LimitSpeed || params.LimitPA) {
    const ComputeDevice& device = *frame.device();
    const SearchBorder& box = frame.searchBorder();
    scan_.frames = device.Frames();
    scan_.width = device.Width();
    scan_.height = device.Height();
    scan_.frameCount = device.FrameCount();
    scan_.median = frame.GetMedianStack();
    scan_.spread = frame.GetSpreadStack();
    scan_.slots = frame.frameSlots();
    scan_.referenceTimeMode = owner.stackReferenceTime;
    scan_.xFrom = box.xMin;
    scan_.xTo = box.xMax;
    scan_.yFrom = box.yMin;
    scan_.yTo = box.yMax;
    scratch_.Reserve(scan_.frameCount);
    arrays_ = &engine_.CreateMotionArrays();
    const std::int32_t batch = stack_.BatchSize();
    if (batch > 1) {
      batch_.reserve(batch);
      for (std::int32_t j = 0; j < batch; ++j) batch_.emplace_back(scan_.frameCount);
      batchRates_.resize(batch);
    }
  }

  void Run(std::span<const double> inner, std::span<const double> outer) {
    progress_.Expect(4 * static_cast<std::int64_t>(outer.size()) *
                     static_cast<std::int64_t>(inner.size()));
    const TrackingEstimate start = progress_.Estimate();
    owner_.SetProgressRange(0, start.barRange);
    owner_.SetProgressPos(start.barPosition);
    for (int q = 0; q < 4 && !Stopped(); ++q) {
      for (std::size_t j = 0; j < outer.size() && !Stopped(); ++j) {
        const double x = kQuadrantSigns[q][0] * outer[j];
        for (std::size_t k = 0; k < inner.size() && !Stopped(); ++k) {
          WaitWhilePaused();
          if (slice_ != -1 && static_cast<std::int32_t>(k % slices_) != slice_) continue;
          const bool tracked = TrackVector(x, kQuadrantSigns[q][1] * inner[k]);
          progress_.AddDone();
          ShowProgress(Clock::now());
          if (!tracked) return;
        }
      }
    }
    if (!Stopped()) RunBatch();
  }

 private:
  bool Stopped() const { return owner_.IsAbortRequested(); }

  void WaitWhilePaused() const {
    while (owner_.pauseRequested.load() && !owner_.abortRequested.load())
      std::this_thread::sleep_for(kPauseWait);
  }

  // The bar counts the motions of all slices and only moves forward; the text changes at most
  // once a second.
  void ShowProgress(Clock::time_point now) {
    const TrackingEstimate estimate =
        progress_.Estimate(static_cast<double>(owner_.pausedSeconds.load()));
    const RunProgress shown = owner_.GetRunProgress();
    if (shown.high != estimate.barRange) owner_.SetProgressRange(0, estimate.barRange);
    if (estimate.barPosition > shown.position) owner_.SetProgressPos(estimate.barPosition);
    if (statusShown_ && now - lastStatus_ < kStatusInterval) return;
    statusShown_ = true;
    lastStatus_ = now;
    std::string text = prefix_ + "Tracking...";
    if (estimate.remainingSeconds) text += RemainingTimeText(*estimate.remainingSeconds);
    owner_.SetStatusText(text);
  }

  // False when the engine failed: its buffers then hold no result for this vector.
  bool TrackVector(double rateX, double rateY) {
    if (IsNoVector(rateX, rateY)) return true;
    if (limited_ && !PassesMotionLimits(geometry_, rateX, rateY, limits_)) return true;
    const std::array<double, 4> rates = {rateX, rateY, rateX, rateY};
    engine_.SetMotionParameters(rates);
    engine_.SetReferenceTimeMode(owner_.stackReferenceTime);
    if (!batch_.empty()) return Queue(rates);
    engine_.FillMotionArrays(*arrays_);
    if (params_.MinTravel > arrays_->length) return true;
    const std::span<const std::uint16_t> detector = stack_.Run(frame_.minThreshold);
    if (detector.empty()) return false;
    CollectDetections(scan_, *arrays_, rates, detector, frame_.detections, scratch_);
    return true;
  }

  // The motion waits for a batch, which runs once full; false when it failed.
  bool Queue(const std::array<double, 4>& rates) {
    MotionArrays& arrays = batch_[queued_];
    engine_.FillMotionArrays(arrays);
    if (params_.MinTravel > arrays.length) return true;
    batchRates_[queued_++] = rates;
    return queued_ < batch_.size() || RunBatch();
  }

  // The queued motions' detections, in the order they were queued.
  bool RunBatch() {
    if (queued_ == 0) return true;
    std::vector<const MotionArrays*> motions;
    for (std::size_t j = 0; j < queued_; ++j) motions.push_back(&batch_[j]);
    const auto detectors = stack_.RunBatch(motions, frame_.minThreshold);
    if (detectors.size() != queued_) return false;
    for (std::size_t j = 0; j < queued_; ++j)
      CollectDetections(scan_, batch_[j], batchRates_[j], detectors[j], frame_.detections,
                        scratch_);
    queued_ = 0;
    return true;
  }

  ImgFrame& frame_;
  const CSkyloomDlg& owner_;
  TrackingProgress& progress_;
  const TrackerParams& params_;
  ComputeEngine& engine_;
  VectorStack stack_;  // the stacks stay as they are during the run
  const std::int32_t slice_;
  const std::int32_t slices_;
  const std::string prefix_;
  const PlateGeometry geometry_;
  const MotionLimits limits_;
  const bool limited_;
  DetectionScanSet scan_;
  SpreadScratch scratch_;
  MotionArrays* arrays_ = nullptr;
  // On the processor the motions go through the stacks in batches.
  std::vector<MotionArrays> batch_;
  std::vector<std::array<double, 4>> batchRates_;
  std::size_t queued_ = 0;
  bool statusShown_ = false;
  Clock::time_point lastStatus_;
};

}  // namespace

void ImgFrame::TrackSlice(std::int32_t sliceIndex, std::int32_t sliceCount) {
  if (!owner_ || !device_) return;
  const CSkyloomDlg& owner = *owner_;
  const TrackerParams params = owner.trackerParams;
  ComputeMedianStack();
  ComputeSpreadStack();
  const bool cpu = device_->CpuMode();
  owner.SetProgressStatus(
      cpu ? "(CPU) Identifying detections..." : "(GPU) Identifying detections...", 0, 1);
  searchBorder_ = SearchBoxOf(params, device_->Width(), device_->Height());

  const std::int32_t threads =
      cpu && params.Multithreading ? std::max(params.Threads, 1) : device_->CpuThreadCount();
  if (!AttachEngine({}, threads)) return;
  engine_->SetOwnerWindow(owner.GetSafeHwnd());

  std::vector<double> inner;
  for (const MotionStep& step : BuildMotionSteps(*this, params.Granularity, params.RateStart,
                                                 params.Step, owner.stackReferenceTime))
    inner.push_back(step.rate);
  const std::vector<double> outer =
      SelectNodeShare(inner, owner.nodeIndex, owner.nodeCount, owner.nodeShares);
  EvalThresholdsRun* timing = owner.evalThresholds.get();
  if (timing && timing->Active()) timing->StartSliceTiming(sliceIndex);
  SliceRun(*this, owner, params, sliceIndex, sliceCount).Run(inner, outer);
  if (timing && timing->Active()) timing->StopSliceTiming(sliceIndex);
}
