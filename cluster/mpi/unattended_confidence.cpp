/*
 * Runs the review code's confidence computation to its end on the calling thread, with no window
 * or message loop. The computation talks to a port object: its workers' ends are queued there, and
 * the calling thread takes them one at a time and hands them back until the computation gives its
 * answer. Window duties of the port do nothing, and its tracks are those of the first frame, so
 * results land in place.
 */
#include "cluster/mpi/unattended_confidence.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "imagemodel/img_frame.h"
#include "platform/cpu_count.h"
#include "review/stamp_confidence_model.h"
#include "review/track_confidence.h"
#include "tracker/script_run_params.h"
#include "tracker/tracker_settings.h"

namespace {

class NoProgress final : public review::ConfidenceProgress {
 public:
  bool CancelRequested() const override { return false; }
  void ShowTrack(std::string_view, int, int) override {}
};

// The navigator's part played by the calling thread: the workers' ends come to it through a
// queue instead of window messages.
class QueuePort final : public review::ConfidenceNavigatorPort {
 public:
  QueuePort(ImgFrame& first, const AutoRunSettings& autoRun) : first_(first), autoRun_(autoRun) {}

  platform::WindowHandle Handle() const override { return {}; }
  bool RequireFitsImages() override { return true; }
  bool IsBusy() const override { return false; }
  std::size_t RowCount() const override { return first_.tracks.size(); }
  ImgFrame* FirstFrame() const override { return &first_; }
  void DestroyVerifyWindow() override {}
  void RememberSelectedTrack() override {}
  review::ConfidenceProgress& OpenProgress() override { return progress_; }
  void CloseProgress() override {}
  // The inner block releases the mutex before the notify, so the woken thread need not wait for
  // it.
  void PostWorkerDone(int worker) override {
    {
      std::lock_guard lock(mutex_);
      ended_.push_back(worker);
    }
    changed_.notify_one();
  }
  // The context carries a pointer to script_, so it must not be used after this port is gone.
  review::ConfidenceRunContext RunContext() const override {
    return {true, &script_, {autoRun_.minConfidence, autoRun_.tracksToVerify}};
  }
  void RefreshList() override {}
  // Any answer, whatever its value, ends the waiting loop of ComputeUnattendedConfidence.
  void Answer(review::ConfidenceAnswer) override { answered_ = true; }

  // The next worker that ended.
  int NextEnded() {
    std::unique_lock lock(mutex_);
    // The predicate covers an end posted before the wait began as well as a spurious wakeup.
    changed_.wait(lock, [this] { return !ended_.empty(); });
    const int worker = ended_.front();
    ended_.pop_front();
    return worker;
  }
  bool answered() const { return answered_; }

 private:
  ImgFrame& first_;
  const AutoRunSettings& autoRun_;
  ScriptRunParams script_;
  NoProgress progress_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<int> ended_;
  bool answered_ = false;
};

}  // namespace

bool ComputeUnattendedConfidence(ImgFrame& first, const AutoRunSettings& autoRun,
                                 std::span<const WCSSolution> frameSolutions) {
  // Without tracks there is nothing to class, which counts as success and not as a failed start.
  if (first.tracks.empty()) return true;
  TrackerSettings settings;
  LoadTrackerSettings2(settings);
  // The port and the model are declared before the computation that refers to them, so they are
  // destroyed after it.
  QueuePort port(first, autoRun);
  review::StampConfidenceModel model;
  model.Prepare(&first, 1, true, nullptr,
                std::vector<WCSSolution>(frameSolutions.begin(), frameSolutions.end()));
  review::TrackConfidenceComputation computation(port, &model);
  // After a successful start, each queued end is passed to OnWorkerDone on this thread. The answer
  // is checked before each wait, since waiting again after the last end would block forever.
  if (!computation.Start(settings, static_cast<unsigned>(platform::UsableCpuCount()))) return false;
  while (!port.answered()) computation.OnWorkerDone(port.NextEnded());
  return true;
}
