#include "review/track_confidence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "imagemodel/img_frame.h"
#include "tests/test_support.h"
#include "tracker/script_run_params.h"

namespace {

using review::ConfidenceAnswer;
using review::ConfidenceRunContext;
using review::ConfidenceWorkerRecord;
using review::PruneLimits;
using review::TrackFeatures;

// The navigator and its progress window; the test thread plays the main thread.
class FakeNavigator : public review::ConfidenceNavigatorPort, public review::ConfidenceProgress {
 public:
  // Tracks numbered by their X, each of the given class.
  FakeNavigator(int tracks, std::int32_t confidenceClass) {
    for (int i = 0; i < tracks; ++i) {
      TrackRecord t;
      t.X = i;
      t.confidenceClass = confidenceClass;
      first.tracks.push_back(t);
    }
    first.AllocFrameSlots(7);
    for (std::size_t f = 0; f < 7; ++f) first.frameSlots()[f] = {nullptr, 100.0 * f, 10.0};
  }

  platform::WindowHandle Handle() const override { return {7}; }
  bool RequireFitsImages() override { return fitsImages; }
  bool IsBusy() const override { return otherWork; }
  std::size_t RowCount() const override { return first.tracks.size(); }
  ImgFrame* FirstFrame() const override { return &first; }
  void DestroyVerifyWindow() override { ++verifyDestroyed; }
  void RememberSelectedTrack() override { remembered = true; }
  ConfidenceProgress& OpenProgress() override {
    progressOpen = true;
    return *this;
  }
  void CloseProgress() override { progressOpen = false; }
  void PostWorkerDone(int worker) override {
    std::lock_guard lock(mutex_);
    posted_.push_back(worker);
    arrived_.notify_all();
  }
  ConfidenceRunContext RunContext() const override { return context; }
  void RefreshList() override { refreshed = true; }
  void Answer(ConfidenceAnswer a) override { answer = a; }

  bool CancelRequested() const override {
    ++checks;
    return cancel;
  }
  void ShowTrack(std::string_view text, int rangeHigh, int position) override {
    std::lock_guard lock(mutex_);
    shown.emplace_back(text);
    EXPECT_EQ(rangeHigh, static_cast<int>(first.tracks.size()));
    positions.push_back(position);
  }

  // Waits for every worker's message, then delivers them in their order.
  void DeliverDone(review::TrackConfidenceComputation& run, int workers) {
    std::vector<int> posted;
    {
      std::unique_lock lock(mutex_);
      arrived_.wait(lock, [&] { return static_cast<int>(posted_.size()) == workers; });
      posted = posted_;
    }
    for (int k : posted) run.OnWorkerDone(k);
  }

  std::vector<std::int32_t> Classes() const {
    std::vector<std::int32_t> classes;
    for (const TrackRecord& t : first.tracks) classes.push_back(t.confidenceClass);
    return classes;
  }

  mutable ImgFrame first;
  bool fitsImages = true, otherWork = false, remembered = false, progressOpen = false;
  bool refreshed = false;
  int verifyDestroyed = 0;
  std::atomic<bool> cancel{false};
  mutable std::atomic<int> checks{0};
  ConfidenceRunContext context;
  std::optional<ConfidenceAnswer> answer;
  std::vector<std::string> shown;
  std::vector<int> positions;

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<int> posted_;
};

// Gives track X the class 1 + X mod 4 and logs who computed what, and when.
class RecordingModel : public review::TrackConfidenceModel {
 public:
  class Worker : public TrackConfidenceModel::Worker {
   public:
    Worker(RecordingModel& model, int index) : model_(model), index_(index) {}
    std::int32_t Compute(TrackRecord& track, TrackFeatures& features) override {
      model_.Log(index_, "start", track.X);
      if (track.X == 0 && model_.checks) model_.HoldWhileOthersWait();
      if (model_.cancelOnTrack == track.X) *model_.cancel = true;
      features.PeakFull = track.X;
      model_.Log(index_, "end", track.X);
      return 1 + track.X % 4;
    }

   private:
    RecordingModel& model_;
    int index_;
  };

  std::unique_ptr<TrackConfidenceModel::Worker> NewWorker(
      const ConfidenceWorkerRecord& r) override {
    std::lock_guard lock(mutex_);
    records.push_back(r);
    return std::make_unique<Worker>(*this, r.index);
  }
  // The probability of a record is chosen by the track it belongs to.
  std::optional<std::vector<double>> ClassifySvm(std::span<const TrackFeatures> r) override {
    classified.assign(r.begin(), r.end());
    if (!svmWorks) return std::nullopt;
    std::vector<double> p;
    for (const TrackFeatures& f : r)
      p.push_back(probabilityOfTrack.at(static_cast<int>(f.PeakFull)));
    return p;
  }

  // Keeps track 0 busy until another worker has tested the cancel flag a few times (it
  // is waiting) or has started a track of its own.
  void HoldWhileOthersWait() {
    const int start = *checks;
    while (*checks < start + 3 && !Logged("start 1")) std::this_thread::yield();
  }
  void Log(int worker, const char* what, int track) {
    std::lock_guard lock(mutex_);
    events.push_back(std::string(what) + " " + std::to_string(track));
    if (std::string(what) == "start") computedBy[worker].push_back(track);
  }
  bool Logged(const std::string& event) {
    std::lock_guard lock(mutex_);
    return std::find(events.begin(), events.end(), event) != events.end();
  }
  std::size_t EventIndex(const std::string& event) const {
    return static_cast<std::size_t>(std::find(events.begin(), events.end(), event) -
                                    events.begin());
  }

  int cancelOnTrack = -1;
  std::atomic<int>* checks = nullptr;
  std::atomic<bool>* cancel = nullptr;
  bool svmWorks = true;
  std::map<int, double> probabilityOfTrack;
  std::vector<ConfidenceWorkerRecord> records;
  std::vector<TrackFeatures> classified;
  std::vector<std::string> events;
  std::map<int, std::vector<int>> computedBy;

 private:
  std::mutex mutex_;
};

TrackerSettings Threads(int threads, int model = 0) {
  TrackerSettings s;
  s.confidenceThreads = threads;
  s.confidenceModel = model;
  s.confidenceSensitivity = 2;
  return s;
}

TEST(TrackConfidenceTest, TracksAreDealtRoundRobinAfterTrackZeroAlone) {
  varnu::test::ScopedDataDir data;
  FakeNavigator nav(5, 0);
  RecordingModel model;
  model.checks = &nav.checks;
  review::TrackConfidenceComputation run(nav, &model);
  ASSERT_TRUE(run.Start(Threads(2), 8));
  EXPECT_TRUE(run.busy());
  EXPECT_TRUE(nav.remembered);
  EXPECT_TRUE(nav.progressOpen);
  nav.DeliverDone(run, 2);

  EXPECT_EQ(model.computedBy[0], (std::vector<int>{0, 2, 4}));
  EXPECT_EQ(model.computedBy[1], (std::vector<int>{1, 3}));
  for (const char* later : {"start 1", "start 2", "start 3", "start 4"})
    EXPECT_LT(model.EventIndex("end 0"), model.EventIndex(later)) << later;
  EXPECT_EQ(nav.Classes(), (std::vector<std::int32_t>{1, 2, 3, 4, 1}));

  ASSERT_EQ(model.records.size(), 2u);
  for (const ConfidenceWorkerRecord& r : model.records) {
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.sensitivity, 2);
    EXPECT_EQ(r.midTimes, (review::SegmentMidTimes{155.0, 505.0, 105.0, 355.0, 555.0}));
  }
  // The count shown never goes back and ends at the last track.
  EXPECT_TRUE(std::is_sorted(nav.positions.begin(), nav.positions.end()));
  EXPECT_EQ(nav.shown.back(), "Track 5/5");

  EXPECT_FALSE(run.busy());
  EXPECT_FALSE(nav.progressOpen);
  EXPECT_EQ(nav.verifyDestroyed, 2);
  EXPECT_TRUE(nav.refreshed);
  EXPECT_EQ(nav.answer, ConfidenceAnswer::kPostRunChain);
}

TEST(TrackConfidenceTest, WorkerCountFollowsTheSettingOrHalfTheProcessors) {
  const struct {
    int setting;
    unsigned processors;
    int workers;
  } cases[] = {{0, 8, 4}, {0, 1, 1}, {0, 2, 1}, {0, 48, 16}, {3, 8, 3}, {12, 2, 12}};
  for (const auto& c : cases)
    EXPECT_EQ(review::ConfidenceWorkerCount(c.setting, c.processors), c.workers)
        << c.setting << " on " << c.processors;
}

// Seven frames 100 s apart, 10 s each: halves of 4 and 3 frames, thirds of 3, 2 and 2; each
// part's time is halfway between the middles of its first and last exposure.
TEST(TrackConfidenceTest, SegmentMidTimesOfHalvesAndThirds) {
  std::vector<FrameSlot> slots(7);
  for (std::size_t f = 0; f < slots.size(); ++f) slots[f] = {nullptr, 100.0 * f, 10.0};
  EXPECT_EQ(review::ComputeSegmentMidTimes(slots),
            (review::SegmentMidTimes{155.0, 505.0, 105.0, 355.0, 555.0}));
  slots.resize(2);  // too few frames for three parts: the third part has none
  EXPECT_EQ(review::ComputeSegmentMidTimes(slots),
            (review::SegmentMidTimes{5.0, 105.0, 5.0, 105.0, 0.0}));
}

TEST(TrackConfidenceTest, SvmProbabilitiesMapByThePercentLimits) {
  const TrackerSettings limits;  // 90, 50, 25
  const struct {
    double probability;
    std::int32_t confidenceClass;
  } cases[] = {{0.50, 3}, {0.2499, 1}, {0.25, 2}, {0.4999, 2}, {0.8999, 3}, {0.90, 4}, {0.0, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(review::ClassFromSvmProbability(c.probability, limits), c.confidenceClass)
        << c.probability;
}

// Every track's record reaches the classifier in track order, and each probability goes to
// the track of its record.
TEST(TrackConfidenceTest, SvmModeReplacesTheBuiltInClasses) {
  varnu::test::ScopedDataDir data;
  FakeNavigator nav(5, 0);
  RecordingModel model;
  model.probabilityOfTrack = {{0, 0.95}, {1, 0.10}, {2, 0.50}, {3, 0.2499}, {4, 0.30}};
  review::TrackConfidenceComputation run(nav, &model);
  ASSERT_TRUE(run.Start(Threads(3, 1), 8));
  nav.DeliverDone(run, 3);
  ASSERT_EQ(model.classified.size(), 5u);
  for (std::size_t j = 0; j < 5; ++j) {
    EXPECT_EQ(model.classified[j].TrackIndex, static_cast<int>(j));
    EXPECT_EQ(model.classified[j].PeakFull, static_cast<double>(j));
  }
  EXPECT_EQ(nav.Classes(), (std::vector<std::int32_t>{4, 1, 3, 1, 2}));
}

TEST(TrackConfidenceTest, WithoutClassifierOutputTheBuiltInClassesStay) {
  const struct {
    const char* name;
    bool withModel;
    int model;
    std::vector<std::int32_t> classes;
    bool box;
  } cases[] = {
      {"classifier failed", true, 1, {1, 2, 3}, true},
      {"no model, classifier wanted", false, 1, {2, 2, 2}, true},
      {"no model, built-in wanted", false, 0, {2, 2, 2}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    varnu::test::ScopedDataDir data;
    varnu::test::MessageBoxRecorder boxes;
    FakeNavigator nav(3, 2);
    RecordingModel model;
    model.svmWorks = false;
    review::TrackConfidenceComputation run(nav, c.withModel ? &model : nullptr);
    ASSERT_TRUE(run.Start(Threads(2, c.model), 8));
    nav.DeliverDone(run, 2);
    EXPECT_EQ(nav.Classes(), c.classes);
    ASSERT_EQ(boxes.boxes().size(), c.box ? 1u : 0u);
    if (c.box) {
      EXPECT_EQ(boxes.boxes()[0].text, "Unable to generate SVM output");
      EXPECT_EQ(boxes.boxes()[0].caption, "Error");
      EXPECT_FALSE(boxes.boxes()[0].owner);
    }
    EXPECT_TRUE(nav.refreshed);
  }
}

// Cancel during track 0: the other worker never starts, the completion still runs, and only
// the computed track gets the classifier's class.
TEST(TrackConfidenceTest, CancelStopsEveryWorkerAfterItsCurrentTrack) {
  varnu::test::ScopedDataDir data;
  FakeNavigator nav(5, 2);
  RecordingModel model;
  model.cancelOnTrack = 0;
  model.cancel = &nav.cancel;
  model.probabilityOfTrack = {{0, 0.95}};
  nav.context.autoRunActive = true;
  nav.context.autoRun = {0, 300};
  review::TrackConfidenceComputation run(nav, &model);
  ASSERT_TRUE(run.Start(Threads(2, 1), 8));
  nav.DeliverDone(run, 2);
  EXPECT_EQ(model.events, (std::vector<std::string>{"start 0", "end 0"}));
  EXPECT_EQ(nav.Classes(), (std::vector<std::int32_t>{4, 2, 2, 2, 2}));
  EXPECT_TRUE(nav.refreshed);
  EXPECT_EQ(nav.answer, ConfidenceAnswer::kAutoRunStage);
}

TEST(TrackConfidenceTest, StartRefusals) {
  const struct {
    const char* name;
    bool fitsImages, otherWork;
    int tracks;
    bool box;
  } cases[] = {
      {"no FITS images", false, false, 3, false},
      {"navigator busy", true, true, 3, true},
      {"empty list", true, false, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    varnu::test::MessageBoxRecorder boxes;
    FakeNavigator nav(c.tracks, 0);
    nav.fitsImages = c.fitsImages;
    nav.otherWork = c.otherWork;
    RecordingModel model;
    review::TrackConfidenceComputation run(nav, &model);
    EXPECT_FALSE(run.Start(Threads(2), 8));
    EXPECT_FALSE(run.busy());
    EXPECT_FALSE(nav.progressOpen);
    ASSERT_EQ(boxes.boxes().size(), c.box ? 1u : 0u);
    if (c.box) {
      EXPECT_EQ(boxes.boxes()[0].text,
                "Processing in progress -- please wait or cancel the operation");
      EXPECT_EQ(boxes.boxes()[0].owner, nav.Handle());
    }
  }
}

// Classes of six tracks numbered by X: 4 1 3 2 4 3.
TEST(TrackConfidenceTest, PruningAndAnswerFollowWhoIsInControl) {
  ScriptRunParams script;
  InitScriptRunParams(script);  // minimum class 2, at most 10
  ScriptRunParams idle = script;
  script.ScriptRunActive = true;
  ScriptRunParams strict = script;
  strict.MinTrackConfidence = 4;
  strict.NumTracksToVerify = 1;
  const struct {
    const char* name;
    ConfidenceRunContext context;
    std::vector<int> kept;
    ConfidenceAnswer answer;
  } cases[] = {
      {"automatic run", {true, nullptr, {3, 2}}, {0, 2}, ConfidenceAnswer::kAutoRunStage},
      {"automatic run defaults", {true, &idle}, {0, 2, 4, 5}, ConfidenceAnswer::kAutoRunStage},
      {"script in an automatic run",
       {true, &script, {3, 2}},
       {0, 2, 3, 4, 5},
       ConfidenceAnswer::kWakeScriptWaiters},
      {"script alone", {false, &strict}, {0}, ConfidenceAnswer::kWakeScriptWaiters},
      {"interactive", {false, &idle, {3, 2}}, {0, 1, 2, 3, 4, 5}, ConfidenceAnswer::kPostRunChain},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TrackRecord> tracks;
    int x = 0;
    for (std::int32_t k : {4, 1, 3, 2, 4, 3}) {
      tracks.emplace_back();
      tracks.back().X = x++;
      tracks.back().confidenceClass = k;
    }
    if (const auto limits = review::ChoosePruneLimits(c.context))
      review::PruneTracks(tracks, *limits);
    std::vector<int> kept;
    for (const TrackRecord& t : tracks) kept.push_back(t.X);
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(review::ChooseConfidenceAnswer(c.context), c.answer);
  }
}

}  // namespace
