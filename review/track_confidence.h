#pragma once
// The navigator's confidence computation: the tracks of the first frame dealt round-robin to
// worker threads, the outside classifier's classes, and the pruning of automatic and script
// runs.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "imagemodel/track_record.h"
#include "platform/messages.h"
#include "tracker/confidence_features.h"
#include "tracker/tracker_settings.h"

class ImgFrame;
struct FrameSlot;
struct ScriptRunParams;

namespace review {

// Posted to the navigator by worker k as its last act: wParam 0, lParam k.
constexpr unsigned kMsgConfidenceWorkerDone = 32826;

// Mid-times of part 1 and 2 of 2, then of part 1, 2 and 3 of 3 of the set's frames.
using SegmentMidTimes = std::array<double, 5>;
// A part without frames keeps 0.
SegmentMidTimes ComputeSegmentMidTimes(std::span<const FrameSlot> slots);

// The thread-count setting, or with 0 half of the processors (counted up to 32), at least one.
int ConfidenceWorkerCount(std::int32_t threadSetting, unsigned processors);

// Class 1 (None) to 4 (High) of an outside classifier's probability by the percent limits.
std::int32_t ClassFromSvmProbability(double probability, const TrackerSettings& limits);

// The features of one computed track, as the outside classifier takes them.
using TrackFeatures = ConfidenceFeatures;

struct ConfidenceWorkerRecord {
  int index = 0;  // k: takes the tracks with list index i mod count = k
  int count = 1;
  SegmentMidTimes midTimes{};
  std::int32_t sensitivity = 0;
  // The set's median and spread stacks, made before the workers compute.
  std::span<const std::uint16_t> median, spread;
};

// The tracker engine's per-track computation and the outside classifier.
class TrackConfidenceModel {
 public:
  // One worker's computation with its own stamp set.
  class Worker {
   public:
    virtual ~Worker() = default;
    // Class 1 to 4; may refine the track's motion and start.
    virtual std::int32_t Compute(TrackRecord& track, TrackFeatures& features) = 0;
  };
  virtual ~TrackConfidenceModel() = default;
  // Called on the worker's own thread; workers run at once.
  virtual std::unique_ptr<Worker> NewWorker(const ConfidenceWorkerRecord& record) = 0;
  // One probability per record in the same order; nothing when it failed.
  virtual std::optional<std::vector<double>> ClassifySvm(
      std::span<const TrackFeatures> records) = 0;
};

// The "Compute Confidence" progress window; called from the worker threads.
class ConfidenceProgress {
 public:
  virtual ~ConfidenceProgress() = default;
  virtual bool CancelRequested() const = 0;
  // Text for control 1011 and the bar's range 0..rangeHigh at position.
  virtual void ShowTrack(std::string_view text, int rangeHigh, int position) = 0;
};

struct PruneLimits {
  std::int32_t minimumClass = 0;
  std::int32_t maximumCount = 0;
};

// What decides the pruning and the answer after the computation.
struct ConfidenceRunContext {
  bool autoRunActive = false;
  const ScriptRunParams* script = nullptr;  // in control when its run flag is set
  PruneLimits autoRun{3, 300};              // minimum confidence and tracks to verify
};

// The script's limits when it is in control, else the automatic run's while one is active.
std::optional<PruneLimits> ChoosePruneLimits(const ConfidenceRunContext& context);
// Deletes the tracks below the minimum class, then keeps the first maximumCount.
void PruneTracks(std::vector<TrackRecord>& tracks, PruneLimits limits);

// Who is told that the computation has ended.
enum class ConfidenceAnswer {
  kWakeScriptWaiters,
  kAutoRunStage,  // 32801 (5, 1) to the automatic-run window
  kPostRunChain,  // step 200 of the navigator's post-run chain
};
ConfidenceAnswer ChooseConfidenceAnswer(const ConfidenceRunContext& context);

// The navigator's side of the computation.
class ConfidenceNavigatorPort {
 public:
  virtual ~ConfidenceNavigatorPort() = default;
  virtual platform::WindowHandle Handle() const = 0;
  // Shows its own box when the set has no FITS images.
  virtual bool RequireFitsImages() = 0;
  // Any other work of the navigator in progress.
  virtual bool IsBusy() const = 0;
  virtual std::size_t RowCount() const = 0;
  virtual ImgFrame* FirstFrame() const = 0;
  virtual void DestroyVerifyWindow() = 0;
  virtual void RememberSelectedTrack() = 0;
  virtual ConfidenceProgress& OpenProgress() = 0;
  virtual void CloseProgress() = 0;
  // Any thread: posts kMsgConfidenceWorkerDone (0, worker) to the navigator.
  virtual void PostWorkerDone(int worker) = 0;
  virtual ConfidenceRunContext RunContext() const = 0;
  virtual void RefreshList() = 0;
  virtual void Answer(ConfidenceAnswer answer) = 0;
};

class ConfidenceWorkers;

// One computation at a time; the owner keeps it for the navigator's life.
class TrackConfidenceComputation {
 public:
  // model: null leaves every track's class as it is.
  TrackConfidenceComputation(ConfidenceNavigatorPort& navigator, TrackConfidenceModel* model);
  ~TrackConfidenceComputation();
  TrackConfidenceComputation(const TrackConfidenceComputation&) = delete;
  TrackConfidenceComputation& operator=(const TrackConfidenceComputation&) = delete;

  // Returns at once; true when workers were started.
  bool Start(const TrackerSettings& settings, unsigned processors);
  // Main thread, on kMsgConfidenceWorkerDone; the last one finishes the computation.
  void OnWorkerDone(int worker);
  bool busy() const { return workers_ != nullptr; }

 private:
  void Finish();
  void ApplySvmClasses(std::vector<TrackRecord>& tracks, std::span<const TrackFeatures> features,
                       const TrackerSettings& limits);

  ConfidenceNavigatorPort& navigator_;
  TrackConfidenceModel* model_;
  std::unique_ptr<ConfidenceWorkers> workers_;
  bool svmMode_ = false;
};

}  // namespace review
