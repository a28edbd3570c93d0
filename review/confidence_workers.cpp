#include "review/confidence_workers.h"

#include <algorithm>
#include <chrono>

#include "foundation/printf_text.h"
#include "imagemodel/img_frame.h"

namespace review {

ConfidenceWorkers::ConfidenceWorkers(ImgFrame& first, TrackConfidenceModel* model,
                                     ConfidenceProgress& progress,
                                     const ConfidenceWorkerSetup& setup,
                                     std::function<void(int)> done)
    : first_(first),
      model_(model),
      progress_(progress),
      setup_(setup),
      done_(std::move(done)),
      marked_(static_cast<std::size_t>(std::max(setup.count, 1)), false) {
  setup_.count = static_cast<int>(marked_.size());
  threads_.reserve(marked_.size());
  for (int k = 0; k < setup_.count; ++k) threads_.emplace_back([this, k] { Run(k); });
}

ConfidenceWorkers::~ConfidenceWorkers() {
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
}

bool ConfidenceWorkers::MarkDone(int worker) {
  if (worker >= 0 && static_cast<std::size_t>(worker) < marked_.size())
    marked_[static_cast<std::size_t>(worker)] = true;
  return std::all_of(marked_.begin(), marked_.end(), [](bool m) { return m; });
}

std::vector<TrackFeatures> ConfidenceWorkers::TakeFeatures() {
  std::lock_guard lock(mutex_);
  std::vector<TrackFeatures> features = std::move(features_);
  std::stable_sort(
      features.begin(), features.end(),
      [](const TrackFeatures& a, const TrackFeatures& b) { return a.TrackIndex < b.TrackIndex; });
  return features;
}

void ConfidenceWorkers::ShowProgress(std::size_t index, std::size_t count) {
  const std::size_t shown = std::max(index + 1, highestShown_);
  highestShown_ = shown;
  const int total = static_cast<int>(count);
  progress_.ShowTrack(PrintfText("Track %i/%i", static_cast<int>(shown), total), total,
                      static_cast<int>(shown) - 1);
}

void ConfidenceWorkers::Run(int k) {
  ConfidenceWorkerRecord record{k, setup_.count, setup_.midTimes, setup_.sensitivity, {}, {}};
  {
    std::lock_guard lock(mutex_);
    first_.GetThresholdLevel(3.0);
    if (model_) {  // the stamps read both from every worker
      record.median = first_.GetMedianStack();
      record.spread = first_.GetSpreadStack();
    }
  }
  std::unique_ptr<TrackConfidenceModel::Worker> worker =
      model_ ? model_->NewWorker(record) : nullptr;
  std::vector<TrackRecord>& tracks = first_.tracks;
  const std::size_t count = tracks.size();
  const auto n = static_cast<std::size_t>(setup_.count);
  for (std::size_t i = 0; i < count && !progress_.CancelRequested();) {
    if (i % n != static_cast<std::size_t>(k)) {
      ++i;
      continue;
    }
    if (i != 0 && !firstTrackDone_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    {
      std::lock_guard lock(mutex_);
      ShowProgress(i, count);
    }
    if (worker) {
      TrackFeatures features;
      tracks[i].confidenceClass = worker->Compute(tracks[i], features);
      if (setup_.keepFeatures) {
        features.TrackIndex = static_cast<std::int32_t>(i);
        std::lock_guard lock(mutex_);
        features_.push_back(features);
      }
    }
    if (i == 0) firstTrackDone_ = true;
    ++i;
  }
  worker.reset();
  done_(k);
}

}  // namespace review
