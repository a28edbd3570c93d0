/*
 * Prepares parts on several threads while the calling thread finishes them strictly in order.
 * Workers take part numbers from the queue and put each result in that part's slot; the caller
 * waits for the slots in turn, and each part it finishes lets the workers go one further. One
 * mutex and one condition variable guard the queue's state.
 */
#include "review/track_observation_workers.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/cpu_count.h"

namespace {

struct PartSlot {
  bool done = false;
  bool started = false;  // false when done: a cancel kept it from starting
  int code = 0;
  PreparedTrackPart prepared;
};

// Parts handed to the workers in order, at most `ahead` beyond the last one finished.
class PartQueue {
 public:
  PartQueue(std::int32_t parts, std::int32_t ahead)
      : slots_(static_cast<std::size_t>(parts)), ahead_(ahead) {}

  std::optional<std::int32_t> Take() {
    std::unique_lock lock(mutex_);
    // The window limits how many prepared parts are held: with 2 workers ahead_ is 4, so parts 0
    // to 3 may start at once and part 4 only after part 0 is finished.
    changed_.wait(lock, [&] { return stop_ || next_ >= Size() || next_ < finished_ + ahead_; });
    if (stop_ || next_ >= Size()) return std::nullopt;
    return next_++;
  }

  void Put(std::int32_t part, bool started, int code, PreparedTrackPart prepared) {
    std::lock_guard lock(mutex_);
    PartSlot& slot = slots_[static_cast<std::size_t>(part)];
    slot = {true, started, code, std::move(prepared)};
    if (!started || code != 0) stop_ = true;  // no later part is needed
    changed_.notify_all();
  }

  // Part i once prepared; null when it will never be.
  PartSlot* Wait(std::int32_t part) {
    std::unique_lock lock(mutex_);
    PartSlot& slot = slots_[static_cast<std::size_t>(part)];
    // A part below next_ is already with a worker and will still be put after a stop, so it is
    // waited for; one at or beyond next_ will not be taken any more.
    changed_.wait(lock, [&] { return slot.done || (stop_ && part >= next_); });
    return slot.done ? &slot : nullptr;
  }

  void Finished(std::int32_t part) {
    std::lock_guard lock(mutex_);
    slots_[static_cast<std::size_t>(part)].prepared = {};
    finished_ = part + 1;
    changed_.notify_all();
  }

  void Stop() {
    std::lock_guard lock(mutex_);
    stop_ = true;
    changed_.notify_all();
  }

 private:
  std::int32_t Size() const { return static_cast<std::int32_t>(slots_.size()); }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<PartSlot> slots_;
  std::int32_t ahead_;
  std::int32_t next_ = 0, finished_ = 0;
  bool stop_ = false;
};

void PrepareParts(const TrackObservationJob& job, const TrackPartsRun& run, PartQueue& queue) {
  while (const std::optional<std::int32_t> part = queue.Take()) {
    if (run.beforePart) run.beforePart(*part);
    // A taken part has to be put even on a cancel, or the caller would wait for it forever.
    if (run.cancelled && run.cancelled()) return queue.Put(*part, false, 0, {});
    PreparedTrackPart prepared;
    // Runs outside the queue's lock, alongside other preparations and the caller's finishing, so
    // it must not depend on what those change.
    const int code = PrepareTrackObservation(job, *part, prepared);
    queue.Put(*part, true, code, std::move(prepared));
  }
}

int FinishParts(TrackObservationJob& job, const TrackPartsRun& run, PartQueue& queue) {
  for (std::int32_t i = 0; i < job.observationCount; ++i) {
    const PartSlot* slot = queue.Wait(i);
    if (!slot || !slot->started) return 0;
    const int code = slot->code != 0 ? slot->code : FinishTrackObservation(job, slot->prepared);
    if (code != 0) return code;
    queue.Finished(i);
    if (run.progress) run.progress(i + 1);
  }
  return 0;
}

}  // namespace

int MeasureTrackParts(TrackObservationJob& job, const TrackPartsRun& run) {
  const std::int32_t parts = std::max(job.observationCount, 0);
  const std::int32_t workers = std::clamp(run.workers, 1, std::max(parts, 1));
  PartQueue queue(parts, 2 * workers);
  int code = 0;
  {
    // Declared after the queue, in an inner scope, so the threads are joined before the queue is
    // destroyed.
    std::vector<std::jthread> threads;
    for (std::int32_t k = 0; k < workers; ++k)
      threads.emplace_back([&] { PrepareParts(job, run, queue); });
    code = FinishParts(job, run, queue);
    // After an early return workers may still be waiting for the window to move; without this the
    // join would hang.
    queue.Stop();
  }
  return code;
}

std::int32_t TrackPartWorkerCount(const TrackObservationJob& job) {
  return std::clamp(job.observationCount, 1, platform::UsableCpuCount());
}
