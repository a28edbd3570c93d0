// The tracking driver of one slice: stacks the set along this slice's motion vectors and keeps
// the consistent peaks as detections on the slice's frame.

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "compute/compute_engine.h"
#include "foundation/printf_text.h"
#include "imagemodel/img_frame.h"
#include "tracker/detection_spread.h"
#include "tracker/motion_limits.h"
#include "tracker/motion_queue.h"
#include "tracker/motion_steps.h"
#include "tracker/node_share.h"
#include "tracker/tracker_log_line.h"
#include "tracker/tracker_params.h"
#include "tracker/tracker_run_context.h"
#include "tracker/tracking_progress.h"
#include "tracker/vector_stack.h"

namespace {

std::string ThreadsText(bool cpu, std::int32_t threads, std::int32_t slices) {
  return cpu ? PrintfText("(CPU) Tracking with %d threads", threads)
             : PrintfText("(GPU) Tracking in %d slices", std::max(slices, 1));
}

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

// A worker's share of a queued run: its rows and its scan scratch.
struct SliceLane {
  SliceLane(std::int32_t w, std::int32_t h, std::int32_t frames) : rows(w, h), scratch(frames) {}
  MotionGroupRows rows;
  SpreadScratch scratch;
};

// The hits of a worker's motions scanned into each motion's own list.
class LaneScan final : public DetectorRowSink {
 public:
  LaneScan(const DetectionScanSet& scan, std::span<QueuedMotion* const> motions,
           SpreadScratch& scratch)
      : scan_(scan), motions_(motions), scratch_(scratch) {}
  void Hits(std::size_t j, std::int32_t y, std::span<const DetectorHit> hits) override {
    QueuedMotion& m = *motions_[j];
    CollectRowDetections(scan_, m.arrays, m.rates, y, hits, m.detections, scratch_);
  }

 private:
  const DetectionScanSet& scan_;
  std::span<QueuedMotion* const> motions_;
  SpreadScratch& scratch_;
};

// Motions a worker takes at once, and motions on their way per worker.
constexpr std::size_t kLaneGroup = MotionGroupRows::kMaxMotions;
constexpr std::size_t kRingPerLane = 4 * kLaneGroup;

class SliceRun final : private MotionQueueClient {
 public:
  SliceRun(ImgFrame& frame, const TrackerRunContext& run, const TrackerParams& params,
           std::int32_t slice, std::int32_t slices)
      : frame_(frame),
        run_(run),
        status_(run.SliceStatus()),
        progress_(run.SearchProgress()),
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
    scan_.referenceTimeMode = run.SearchReferenceTime();
    scan_.xFrom = box.xMin;
    scan_.xTo = box.xMax;
    scan_.yFrom = box.yMin;
    scan_.yTo = box.yMax;
    scratch_.Reserve(scan_.frameCount);
    arrays_ = &engine_.CreateMotionArrays();
    if (stack_.QueuesMotions()) {
      const std::int32_t lanes = std::max(engine_.CpuThreadCount(), 1);
      for (std::int32_t j = 0; j < lanes; ++j)
        lanes_.push_back(std::make_unique<SliceLane>(scan_.width, scan_.height, scan_.frameCount));
      ring_.reserve(lanes * kRingPerLane);
      for (std::size_t j = 0; j < lanes * kRingPerLane; ++j) ring_.emplace_back(scan_.frameCount);
    }
  }

  void Run(std::span<const double> inner, std::span<const double> outer) {
    progress_.Expect(4 * static_cast<std::int64_t>(outer.size()) *
                     static_cast<std::int64_t>(inner.size()));
    const TrackingEstimate start = progress_.Estimate();
    status_.SetProgressRange(0, start.barRange);
    status_.SetProgressPos(start.barPosition);
    if (!lanes_.empty()) {
      RunQueued(inner, outer);
      return;
    }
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
  }

 private:
  bool Stopped() const { return status_.IsAbortRequested(); }

  void WaitWhilePaused() const {
    while (run_.IsSearchPaused()) std::this_thread::sleep_for(kPauseWait);
  }

  // The bar counts the motions of all slices and only moves forward; the text changes at most
  // once a second.
  void ShowProgress(Clock::time_point now) {
    const double paused = static_cast<double>(run_.PausedSeconds());
    const TrackingEstimate estimate = progress_.Estimate(paused);
    const ShownProgressBar shown = run_.ShownBar();
    if (shown.high != estimate.barRange) status_.SetProgressRange(0, estimate.barRange);
    if (estimate.barPosition > shown.position) status_.SetProgressPos(estimate.barPosition);
    // Each tenth's line comes however short the search.
    if (auto line = progress_.TakeEstimateLine(paused))
      LogTrackerLine(status_, status_.IsAutoRunActive(), std::move(*line));
    if (statusShown_ && now - lastStatus_ < kStatusInterval) return;
    statusShown_ = true;
    lastStatus_ = now;
    std::string text = prefix_ + "Tracking...";
    if (estimate.remainingSeconds) text += RemainingTimeText(*estimate.remainingSeconds);
    status_.SetStatusText(text);
  }

  // False when the engine failed: its buffers then hold no result for this vector.
  bool TrackVector(double rateX, double rateY) {
    if (IsNoVector(rateX, rateY)) return true;
    if (limited_ && !PassesMotionLimits(geometry_, rateX, rateY, limits_)) return true;
    const std::array<double, 4> rates = {rateX, rateY, rateX, rateY};
    engine_.SetMotionParameters(rates);
    engine_.SetReferenceTimeMode(run_.SearchReferenceTime());
    engine_.FillMotionArrays(*arrays_);
    if (params_.MinTravel > arrays_->length) return true;
    const std::span<const std::uint16_t> detector = stack_.Run(frame_.minThreshold);
    if (detector.empty()) return false;
    CollectDetections(scan_, *arrays_, rates, detector, frame_.detections, scratch_);
    return true;
  }

  // The motions on the engine's workers through the queue, each worker from start to end.
  void RunQueued(std::span<const double> inner, std::span<const double> outer) {
    if (!stack_.PrepareGroups(frame_.minThreshold)) return;
    cursor_ = Cursor{inner, outer};
    const CpuChunks workers{engine_.Device()->Workers(), static_cast<std::int32_t>(lanes_.size())};
    RunMotionQueue(workers, kLaneGroup, ring_, *this);
  }

  // The next motion of this slice's share, in the order of the loop of Run.
  bool Advance(double& rateX, double& rateY) {
    Cursor& c = cursor_;
    while (c.q < 4) {
      if (c.j >= c.outer.size()) {
        ++c.q, c.j = 0;
      } else if (c.k >= c.inner.size()) {
        ++c.j, c.k = 0;
      } else {
        const std::size_t k = c.k++;
        WaitWhilePaused();
        if (slice_ != -1 && static_cast<std::int32_t>(k % slices_) != slice_) continue;
        rateX = kQuadrantSigns[c.q][0] * c.outer[c.j];
        rateY = kQuadrantSigns[c.q][1] * c.inner[k];
        return true;
      }
    }
    return false;
  }

  // The motion's arrays and rates; false for a motion the search leaves out.
  bool FillQueued(double rateX, double rateY, QueuedMotion& motion) {
    if (IsNoVector(rateX, rateY)) return false;
    if (limited_ && !PassesMotionLimits(geometry_, rateX, rateY, limits_)) return false;
    motion.rates = {rateX, rateY, rateX, rateY};
    engine_.SetMotionParameters(motion.rates);
    engine_.SetReferenceTimeMode(run_.SearchReferenceTime());
    engine_.FillMotionArrays(motion.arrays);
    return !(params_.MinTravel > motion.arrays.length);
  }

  bool Next(QueuedMotion& motion) override {
    double rateX = 0.0, rateY = 0.0;
    while (!Stopped() && Advance(rateX, rateY)) {
      const bool queued = FillQueued(rateX, rateY, motion);
      progress_.AddDone();
      ShowProgress(Clock::now());
      if (queued) return true;
    }
    return false;
  }

  bool Stack(std::int32_t lane, std::span<QueuedMotion* const> motions) override {
    SliceLane& own = *lanes_[static_cast<std::size_t>(lane)];
    std::array<const MotionArrays*, kLaneGroup> arrays{};
    for (std::size_t j = 0; j < motions.size(); ++j) arrays[j] = &motions[j]->arrays;
    LaneScan scan(scan_, motions, own.scratch);
    stack_.RunGroup(own.rows, std::span(arrays.data(), motions.size()), scan);
    return true;
  }

  void Finished(QueuedMotion& motion) override {
    frame_.detections.insert(frame_.detections.end(), motion.detections.begin(),
                             motion.detections.end());
  }

  struct Cursor {
    std::span<const double> inner, outer;
    int q = 0;
    std::size_t j = 0, k = 0;
  };

  ImgFrame& frame_;
  const TrackerRunContext& run_;
  const RunStatusPort& status_;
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
  // On the processor the motions go through the queue, on a lane per worker.
  std::vector<std::unique_ptr<SliceLane>> lanes_;
  std::vector<QueuedMotion> ring_;
  Cursor cursor_;
  bool statusShown_ = false;
  Clock::time_point lastStatus_;
};

}  // namespace

void ImgFrame::TrackSlice(const TrackerRunContext& run, std::int32_t sliceIndex,
                          std::int32_t sliceCount) {
  if (!device_) return;
  const RunStatusPort& status = run.SliceStatus();
  const TrackerParams params = run.SearchParams();
  ComputeMedianStack();
  ComputeSpreadStack();
  const bool cpu = device_->CpuMode();
  status.SetProgressStatus(
      cpu ? "(CPU) Identifying detections..." : "(GPU) Identifying detections...", 0, 1);
  searchBorder_ = SearchBoxOf(params, device_->Width(), device_->Height());

  const std::int32_t threads =
      cpu && params.Multithreading ? std::max(params.Threads, 1) : device_->CpuThreadCount();
  if (!AttachEngine({}, threads)) return;
  engine_->SetOwnerWindow(status.GetSafeHwnd());
  if (sliceIndex <= 0)
    LogTrackerLine(status, status.IsAutoRunActive(), ThreadsText(cpu, threads, sliceCount));

  std::vector<double> inner;
  for (const MotionStep& step : BuildMotionSteps(*this, params.Granularity, params.RateStart,
                                                 params.Step, run.SearchReferenceTime()))
    inner.push_back(step.rate);
  const std::vector<double> outer =
      SelectNodeShare(inner, run.NodeIndex(), run.NodeCount(), run.NodeShares());
  run.StartSliceTiming(sliceIndex);
  SliceRun(*this, run, params, sliceIndex, sliceCount).Run(inner, outer);
  run.StopSliceTiming(sliceIndex);
}
