#pragma once
// The worker threads of the confidence computation over the first frame's tracks. Track 0 is
// computed alone first, so that what all tracks share is built once.

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "review/track_confidence.h"

namespace review {

struct ConfidenceWorkerSetup {
  int count = 1;
  SegmentMidTimes midTimes{};
  std::int32_t sensitivity = 0;
  bool keepFeatures = false;  // the outside classifier takes them afterwards
};

class ConfidenceWorkers {
 public:
  // Starts the workers at once; done(k) is worker k's last act, on its own thread.
  ConfidenceWorkers(ImgFrame& first, TrackConfidenceModel* model, ConfidenceProgress& progress,
                    const ConfidenceWorkerSetup& setup, std::function<void(int)> done);
  // Waits for every worker.
  ~ConfidenceWorkers();
  ConfidenceWorkers(const ConfidenceWorkers&) = delete;
  ConfidenceWorkers& operator=(const ConfidenceWorkers&) = delete;

  // True once every worker has been marked.
  bool MarkDone(int worker);
  // The features of the computed tracks, by track index; call after every worker is done.
  std::vector<TrackFeatures> TakeFeatures();

 private:
  void Run(int worker);
  void ShowProgress(std::size_t index, std::size_t count);

  ImgFrame& first_;
  TrackConfidenceModel* model_;
  ConfidenceProgress& progress_;
  ConfidenceWorkerSetup setup_;
  std::function<void(int)> done_;
  std::mutex mutex_;
  std::size_t highestShown_ = 0;
  std::atomic<bool> firstTrackDone_{false};
  std::vector<TrackFeatures> features_;
  std::vector<bool> marked_;
  std::vector<std::thread> threads_;
};

}  // namespace review
