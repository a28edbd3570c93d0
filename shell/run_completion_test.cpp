/*
 * Drives the end-of-run stages by calling the main dialog's handlers directly and joining the
 * stage threads, then reads what the dialog posted, logged, saved or left in its fields. Two
 * fixtures carry much of the work: one feeds slice detections into the merge, the other loads real
 * frames from files and saves them. Windows and dialogs are replaced by recorders that the dialog
 * reaches through plain pointers, so the order in which objects are declared and detached matters.
 * Work done on a stage thread is read after a join, and posted messages after a flush.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "compute/compute_device.h"
#include "imagemodel/img_dir_settings.h"
#include "imagemodel/img_frame.h"
#include "improc/express_mode_port.h"
#include "improc/resize_settings.h"
#include "plugins/plugin_waiter.h"
#include "shell/run_completion.h"
#include "shell/runs/recording_main_window.h"
#include "shell/skyloom_dlg.h"
#include "tests/full_disk.h"
#include "tests/test_support.h"
#include "tracker/detection_merge.h"
#include "tracker/recording_express_window.h"
#include "tracker/run_dialogs_port.h"
#include "tracker/synthetic_fits_set.h"

namespace {

using varnu::test::MessageBoxRecorder;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::TempDir;

// X alone tells one detection from another, so a merged list can be checked by its X values.
DetectionRecord At(int x) {
  DetectionRecord d;
  d.X = x;
  d.Spread = 4;
  d.Peak = 100;
  return d;
}

// A main dialog with a first run frame and slices that have not run yet.
struct Chain {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  CSkyloomDlg main;

  // With a count of 0 the check for unfinished slices has nothing to wait for, so a test can enter
  // the chain directly at a later stage.
  explicit Chain(int sliceCount) {
    main.runFrames.push_back(std::make_unique<ImgFrame>());
    std::vector<std::unique_ptr<SliceRecord>> records;
    for (int i = 0; i < sliceCount; ++i) {
      records.push_back(std::make_unique<SliceRecord>());
      records.back()->index = i;
      records.back()->frame = std::make_unique<ImgFrame>();
      // X encodes the owning slice: slice 2 holds 20 and 21, slice 3 holds 30 and 31.
      records.back()->frame->detections = {At(10 * i), At(10 * i + 1)};
    }
    // The slice body does nothing; Finish sets the done flags, which leaves the order of
    // completion to the test.
    main.slices.Start(std::move(records), [](SliceRecord&) {});
    // A slice's message is dropped unless this is set, so without it Finish would never reach the
    // merge.
    main.trackingStarted = true;
    // Mode 3 builds tracks, so the merge stage asks for the detections to be kept.
    main.runMode = 3;
  }
  // The flag has to be set before the call, because OnStackingComplete returns at once while any
  // slice is unfinished.
  void Finish(int slice) {
    main.slices.Records()[slice]->done = true;
    main.OnStackingComplete(true, 1);
  }
};

TEST(RunCompletion, OnlyTheLastOfFourSlicesStartsTheMergeOfAllTheirDetections) {
  Chain c(4);
  // Deliberately out of slice order, with slice 1 last, so that the order of the merged list
  // cannot come from the order of completion.
  for (int slice : {2, 0, 3}) {
    c.Finish(slice);
    EXPECT_FALSE(c.main.mergeStage.Started());
  }
  c.Finish(1);
  // The merge fills the first frame on its own thread; the list may be read only after this join.
  // The last check also relies on a joined stage no longer counting as started.
  c.main.mergeStage.Join();
  std::vector<int> xs;
  for (const DetectionRecord& d : c.main.FirstFrame()->detections) xs.push_back(d.X);
  // Slice order, although the slices ended as 2, 0, 3, 1.
  EXPECT_EQ(xs, (std::vector<int>{0, 1, 10, 11, 20, 21, 30, 31}));
  for (SliceRecord* r : c.main.slices.Records()) EXPECT_EQ(r->frame, nullptr);
  EXPECT_FALSE(c.main.trackingStarted);
  // All slices are still done here, so what stops a second merge is trackingStarted, cleared by
  // the first pass.
  c.main.OnStackingComplete(true, 1);  // a late duplicate
  EXPECT_FALSE(c.main.mergeStage.Started());
}

TEST(RunCompletion, MergingOutsideTheTrackingModesOnlyReleasesTheSlices) {
  Chain c(2);
  // The last argument is what the merge stage derives from the run mode; false stands for a mode
  // that builds no tracks.
  MergeDetections(c.main.slices, c.main, *c.main.FirstFrame(), false);
  EXPECT_TRUE(c.main.FirstFrame()->detections.empty());
  EXPECT_EQ(c.main.slices.Records()[0]->frame, nullptr);
}

TEST(RunCompletion, TheFastTrackersStageFiveFinishesTheRun) {
  Chain c(0);
  c.main.runMode = 22;
  c.main.runActive = true;
  // The message is not from a slice, so the trackingStarted test does not apply to it.
  c.main.OnStackingComplete(false, 5);
  // Cleared on the calling thread before the finish thread starts, so it can be read without a
  // join.
  EXPECT_FALSE(c.main.runActive);
  EXPECT_TRUE(c.main.finishThread.Started());
  // The status text is set at the end of the finish thread, after its attempt to save the frames.
  c.main.finishThread.Join();
  EXPECT_EQ(c.main.GetRunProgress().status, "Processing complete.");
}

TEST(RunCompletion, LoadingTracksWithoutAPathIsReportedAndStops) {
  Chain c(0);
  c.main.runMode = 10;
  c.main.runActive = true;
  c.main.OnStackingComplete(false, 0);
  ASSERT_EQ(c.boxes.boxes().size(), 1u);
  EXPECT_EQ(c.boxes.boxes()[0].text, "OnStackingComplete: Expected track file path to be non-NULL");
  // The missing path returns before the run is marked inactive, so the run stays active and no
  // finish thread starts.
  EXPECT_TRUE(c.main.runActive);
  EXPECT_FALSE(c.main.finishThread.Started());
}

TEST(RunCompletion, AWorkerNodeSendsItsDetectionsInsteadOfBuildingTracks) {
  Chain c(0);
  // Any index other than -1 takes the worker-node branch, which returns before the local track
  // stage could start.
  c.main.nodeIndex = 1;
  c.main.nodeJob = true;
  c.main.FirstFrame()->detections = {At(5), At(6), At(7)};
  c.main.OnStackingComplete(false, 2);
  // State 5 is set before the result thread starts, so it needs no join.
  EXPECT_EQ(c.main.nodeJobState, 5);
  c.main.nodeResultStage.Join();
  // Three detections make three fixed-size records plus 4 bytes. The reply is encoded before the
  // list is cleared, which is why the frame is empty afterwards.
  EXPECT_EQ(c.main.nodeReply.Take().size(), 4u + 3 * kDetectionRecordBytes);
  EXPECT_TRUE(c.main.FirstFrame()->detections.empty());
  EXPECT_TRUE(c.main.FirstFrame()->tracks.empty());
  c.main.OnStackingComplete(false, 4);
  EXPECT_EQ(c.main.nodeJobState, 2);
}

TEST(RunCompletion, AnAbortedAutomaticRunDoesNotExitWithSuccess) {
  ScopedDataDir data;
  for (bool aborted : {false, true}) {
    CSkyloomDlg main;
    main.autoRunActive = true;
    main.runAborted = aborted;
    main.OnProcessingFinished();  // no frames left
    // Stops the test when no exit code was set, since the next line dereferences the optional.
    ASSERT_TRUE(main.exitCode);
    EXPECT_EQ(*main.exitCode, aborted ? 1 : 0);
  }
}

// The result windows as the run opens them.
class ResultWindows : public RunDialogsPort {
 public:
  // The questions get an empty or false answer; only the track windows and the post-run chain are
  // counted.
  std::optional<SensitivityChoice> RunSensitivityDialog() override { return std::nullopt; }
  bool RunAdaptiveConfig(AdaptiveTrackerSettings&) override { return false; }
  bool RunClusterDialog() override { return false; }
  std::optional<std::string> ChooseOpenFile(const std::string&) override { return std::nullopt; }
  void OpenTrackWindows(bool) override { ++opened; }
  void StartPostRunChain() override { ++chains; }
  void OpenImageViewer() override {}
  void CloseRunWindows() override {}
  int opened = 0, chains = 0;
};

TEST(RunCompletion, TrackResultsAnswerWhoeverDrivesTheRun) {
  const struct {
    const char* name;
    int tracks;
    bool placeholder, script, autoRun;
    // Each pair is a stage and its value as sent to the automatic run: {2, 0} once tracks are
    // shown, {9, 1} when there are none.
    std::vector<std::pair<int, int>> stages;
    int chains;
    std::vector<std::string> boxes;
  } cases[] = {
      {"interactive", 2, false, false, false, {}, 1, {}},
      {"tracks without their images", 2, true, false, false, {}, 0, {}},
      {"automatic run", 2, false, false, true, {{2, 0}}, 0, {}},
      {"script", 2, false, true, true, {}, 0, {}},  // woken: the waiting thread joins
      {"interactive, nothing found", 0, false, false, false, {}, 0, {"No tracks identified"}},
      {"automatic run, nothing found", 0, false, false, true, {{9, 1}}, 0, {}},
      {"script, nothing found", 0, false, true, false, {}, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedDataDir data;
    MessageBoxRecorder boxes;
    CSkyloomDlg main;
    RecordingMainWindow window{main};
    ResultWindows windows;
    main.runDialogs = &windows;
    main.runFrames.push_back(std::make_unique<ImgFrame>());
    main.FirstFrame()->tracks.resize(static_cast<std::size_t>(c.tracks));
    main.FirstFrame()->placeholder = c.placeholder;
    // The "script" case sets this together with autoRunActive and expects no stage, because the
    // script is asked about first.
    main.scriptRunActive = c.script;
    main.autoRunActive = c.autoRun;
    auto waiter = std::make_shared<PluginWaiter>();
    main.pluginWaiters = {waiter};
    std::thread script;
    if (c.script) {
      script = std::thread([&] { waiter->Wait(); });
      // Makes sure the thread is already waiting, so that the call below has a waiter to wake.
      platform::WaitUntil([&] { return waiter->Waiting(); });
    }
    main.ShowTrackResults();
    // The join is itself a check: if the waiter were not woken, it would never return.
    if (script.joinable()) script.join();
    EXPECT_EQ(windows.opened, c.tracks > 0 ? 1 : 0);
    EXPECT_EQ(windows.chains, c.chains);
    EXPECT_EQ(window.autoRunStages, c.stages);
    std::vector<std::string> texts;
    for (const auto& box : boxes.boxes()) texts.push_back(box.text);
    EXPECT_EQ(texts, c.boxes);
    // The recorder is declared after the dialog and is destroyed first, so the dialog must not
    // keep the pointer.
    main.runDialogs = nullptr;
  }
}

TEST(RunCompletion, OnlyTheAutomaticRunsLoadRunGoesOnAtStageNine) {
  const struct {
    int mode;
    bool autoRun;
    // Stage 9 comes with value 0 here, unlike the {9, 1} of a run that found no tracks. Mode 3
    // sends nothing from FinishRun, since its stage follows when the tracks are shown.
    std::vector<std::pair<int, int>> stages;
  } cases[] = {
      {1, true, {{9, 0}}},
      {1, false, {}},
      {3, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    ScopedDataDir data;
    CSkyloomDlg main;
    RecordingMainWindow window{main};
    main.runMode = c.mode;
    main.autoRunActive = c.autoRun;
    main.FinishRun();
    window.Flush();
    EXPECT_EQ(window.autoRunStages, c.stages);
  }
}

// Run frames loaded from files of the test, each marked to be saved into "out".
struct SavingRun {
  ScopedDataDir data;
  TempDir dir;
  // Declared before the dialog so that it outlives the frames, which hold a pointer to it.
  ComputeDevice device;
  CSkyloomDlg main;
  RecordingMainWindow window{main};
  std::vector<std::string> sources;

  explicit SavingRun(int frames) {
    SyntheticSetSpec spec;
    spec.frames = frames;
    spec.size = 16;
    sources = WriteSyntheticFits(dir.str(), spec, false);
    // Two bytes per pixel: three frames of 16 x 16 need 3 * 16 * 16 * 2 = 1536 bytes.
    EXPECT_TRUE(device.Init(std::uint64_t(frames) * 16 * 16 * 2, frames, 16, 16, true));
    for (int i = 0; i < frames; ++i) {
      auto frame = std::make_unique<ImgFrame>();
      frame->AttachDevice(&device);
      EXPECT_EQ(frame->LoadFits(sources[i], i), ImgFrame::kLoaded);
      frame->savingEnabled = true;
      // Without a prefix the saved file keeps its source's name; the separate folder is what keeps
      // the two apart.
      frame->outputPrefix.clear();
      frame->outputFolder = dir.str() + "/out";
      main.runFrames.push_back(std::move(frame));
    }
  }
};

TEST(RunCompletion, SavingReportsEveryFrameNotWrittenAndCompletesOnlyWhenAllWere) {
  struct Case {
    const char* name;
    std::vector<int> blocked;   // output folder is a file
    std::vector<int> unplaced;  // no output folder
    bool full = false;          // every write past the header's first bytes fails
  } cases[] = {
      {"all written", {}, {}},
      {"a file in the way of one folder", {1}, {}},
      {"one without an output folder", {}, {2}},
      {"none written", {0, 1, 2}, {}},
      {"a full disk", {}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SavingRun run(3);
    const std::string blocked = run.dir.str() + "/blocked";
    // A plain file where a folder is expected makes the write fail with "Not a directory".
    varnu::test::WriteFileBytes(blocked, {'x'});
    std::vector<std::vector<unsigned char>> before;
    for (const std::string& source : run.sources) before.push_back(ReadFileBytes(source));
    // Built in frame order. Saving may use several threads, but failures are logged after they
    // have joined, by frame index, so the lists can be compared exactly.
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i) {
      ImgFrame& frame = *run.main.runFrames[i];
      const std::string name = std::filesystem::path(run.sources[i]).filename().string();
      if (std::find(c.blocked.begin(), c.blocked.end(), i) != c.blocked.end()) {
        frame.outputFolder = blocked;
        expected.push_back("Failed to save '" + blocked + "/" + name + "': Not a directory");
      } else if (std::find(c.unplaced.begin(), c.unplaced.end(), i) != c.unplaced.end()) {
        frame.outputFolder.clear();
        // With no output folder there is no target path to name, so the message names the source
        // file instead.
        expected.push_back("Failed to save '" + run.sources[i] + "': no output folder");
      } else if (c.full) {
        expected.push_back("Failed to save '" + frame.outputFolder + "/" + name +
                           "': File too large");
      }
    }
    const bool all = expected.empty();
    // The completion line appears only when no frame failed; a partly saved run logs its failures
    // alone.
    if (all) expected.push_back("Save complete: 3 frame(s) in '" + run.dir.str() + "/out'.");
    {
      // Held in an optional inside this block so that the limit ends before the log and the source
      // files are read.
      std::optional<varnu::test::ScopedFullDisk> full;
      if (c.full) full.emplace(16);
      EXPECT_EQ(run.main.SaveProcessedImages(false), all);
    }
    run.window.Flush();
    EXPECT_EQ(run.window.logLines, expected);
    // Whatever became of the output, the source files must stay byte for byte as they were.
    for (std::size_t i = 0; i < run.sources.size(); ++i)
      EXPECT_TRUE(ReadFileBytes(run.sources[i]) == before[i]) << run.sources[i];
  }
}

// Holds the first status change made off the main thread until a message posted to it is
// handled, which happens only while the main thread takes messages.
class HeldStatusWindow : public RecordingMainWindow {
 public:
  explicit HeldStatusWindow(CSkyloomDlg& main) : RecordingMainWindow(main), main_(main) {}
  // A failed assertion can leave the test with the finish thread still held. Releasing first lets
  // the join return, and joining here keeps the thread from calling a destroyed window.
  ~HeldStatusWindow() override {
    Release();
    main_.finishThread.Join();
  }
  void RunStatusChanged() override {
    // The main thread must pass: it is the one that handles the release message, so holding it
    // would block both threads.
    if (std::this_thread::get_id() == mainThread_) return;
    std::unique_lock lock(mutex_);
    held_ = true;
    changed_.notify_all();
    // Once released_ is set it stays set, so later status changes go straight through.
    changed_.wait(lock, [this] { return released_; });
  }
  platform::LRESULT HandleMessage(platform::Message& m) override {
    if (m.id == kRelease) Release();
    return RecordingMainWindow::HandleMessage(m);
  }
  bool WaitUntilHeld() {
    std::unique_lock lock(mutex_);
    // The time limit turns a stage that never reports into a failed test instead of a hang.
    return changed_.wait_for(lock, std::chrono::minutes(2), [this] { return held_; });
  }
  void PostRelease() { platform::PostMessage(Handle(), platform::MakeMessage(kRelease)); }

 private:
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

  static constexpr unsigned kRelease = platform::WM_APP + 0x7001;
  CSkyloomDlg& main_;
  // Taken at construction, so the window has to be created on the thread that counts as the main
  // one.
  const std::thread::id mainThread_ = std::this_thread::get_id();
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false, released_ = false;
};

TEST(RunCompletion, AResetDuringTheFinishingStageWaitsUntilItsFramesAreSavedWhole) {
  SavingRun run(3);
  MessageBoxRecorder boxes;
  // Declared after the run, so its destructor joins the finish thread while the dialog and frames
  // still exist.
  HeldStatusWindow window(run.main);
  // Copied now because the reset drops the frames before the saved files are compared.
  std::vector<std::vector<std::uint16_t>> pixels;
  for (const auto& frame : run.main.runFrames)
    pixels.emplace_back(frame->pixels().begin(), frame->pixels().end());
  run.main.runMode = 1;
  StartFinishThread(run.main);
  ASSERT_TRUE(window.WaitUntilHeld());  // saving has begun, no frame written yet

  EXPECT_TRUE(run.main.IsBusy());
  std::vector<std::string> told;
  for (const auto& box : boxes.boxes()) told.push_back(box.text);
  EXPECT_EQ(told, std::vector<std::string>{"Images are currently being saved; please wait"});
  // Only queued here. The reset must take messages while it waits for the finish thread: if it did
  // not, the held thread would never go on; if it did not wait at all, files would be missing or
  // cut short.
  window.PostRelease();
  run.main.ResetProcessing();
  EXPECT_TRUE(run.main.runFrames.empty());
  ComputeDevice device;
  ASSERT_TRUE(device.Init(std::uint64_t(3) * 16 * 16 * 2, 3, 16, 16, true));
  for (int i = 0; i < 3; ++i) {
    const std::string saved =
        run.dir.str() + "/out/" + std::filesystem::path(run.sources[i]).filename().string();
    ImgFrame frame;
    frame.AttachDevice(&device);
    ASSERT_EQ(frame.LoadFits(saved, i), ImgFrame::kLoaded) << saved;
    EXPECT_TRUE(std::equal(pixels[i].begin(), pixels[i].end(), frame.pixels().begin(),
                           frame.pixels().end()))
        << saved;
  }
}

}  // namespace

namespace {

TEST(RunCompletion, ARunInTheExpressChainReportsToItInsteadOfHandingItsFolderOn) {
  struct Case {
    const char* what;
    int runMode;
    bool inStep, aborting, runAborted;
    // Each entry is the step kind, a space and the folder. Only kind 1 carries a folder, so a
    // finished evaluation or an abort reads "0 ".
    std::vector<std::string> told;
    std::vector<std::string> handedOn;  // StartExpressOnNewFolder's calls
  };
  const Case cases[] = {
      {"alignment in the chain", 12, true, false, false, {"1 /out/night1_a"}, {}},
      {"evaluation in the chain", 19, true, false, false, {"0 "}, {}},
      {"aborted calibration while aborting", 11, true, true, true, {"0 "}, {}},
      {"alignment without the chain", 12, false, false, false, {}, {"17 /out/night1_a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedDataDir data;
    ASSERT_TRUE(SaveImgDirSettings({kOutputAdjacent, false, true, ""}));  // auto load on
    CSkyloomDlg main;
    RecordingMainWindow window(main);
    RecordingExpressWindow express;
    express.inStep = c.inStep;
    express.aborting = c.aborting;
    main.expressMode = &express;
    std::vector<std::string> handedOn;
    main.expressModeEntry = [&](platform::WindowHandle, int code, const std::string& folder,
                                CSkyloomDlg*) {
      handedOn.push_back(std::to_string(code) + " " + folder);
      return true;
    };
    main.runFrames.push_back(std::make_unique<ImgFrame>());
    main.runFrames.front()->outputFolder = "/out/night1_a";
    main.runMode = c.runMode;
    main.runAborted = c.runAborted;
    // In the aborting case kind 0 is posted first and the aborted calibration then returns early,
    // so no kind 3 follows it.
    main.OnProcessingFinished();
    window.Flush();
    EXPECT_EQ(express.told, c.told);
    EXPECT_EQ(handedOn, c.handedOn);
    // The test requests the abort on the express window alone, so the dialog has to ask that
    // window too.
    EXPECT_EQ(main.IsAbortRequested(), c.aborting);
    main.expressMode = nullptr;
  }
}

// A resize into tiles has no single folder to offer to express mode.
TEST(RunCompletion, AResizeIsOfferedToExpressModeOnlyWithOneTile) {
  struct Case {
    const char* what;
    // Bit 1 means calibrated and bit 2 resized, so 3 is both. With mode 1 the divisions are
    // ignored, which is why that case is offered despite its indexes of 1.
    int calibrationMode;
    std::int32_t horizontal, vertical;  // division indexes in the resize settings
    bool offered;
  };
  const Case cases[] = {
      {"one tile", 2, 0, 0, true},
      {"two tiles across", 2, 1, 0, false},
      {"two tiles down, with calibration", 3, 0, 1, false},
      {"calibration only", 1, 1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedDataDir data;
    ASSERT_TRUE(SaveImgDirSettings({kOutputAdjacent, false, true, ""}));  // auto load on
    ResizeSettings resize;
    resize.horizontalDivisions = c.horizontal;
    resize.verticalDivisions = c.vertical;
    // The hand-off decides from the stored resize settings, so they must be saved before the run
    // ends.
    ASSERT_TRUE(SaveResizeSettings(false, resize));
    CSkyloomDlg main;
    RecordingMainWindow window(main);
    std::vector<std::string> handedOn;
    main.expressModeEntry = [&](platform::WindowHandle, int code, const std::string& folder,
                                CSkyloomDlg*) {
      handedOn.push_back(std::to_string(code) + " " + folder);
      return true;
    };
    main.runFrames.push_back(std::make_unique<ImgFrame>());
    main.runFrames.front()->outputFolder = "/out/night1_c";
    main.runMode = 11;
    main.calibrationMode = c.calibrationMode;
    // The hand-off copies the folder name before it sends the reset, so the name survives the
    // clearing of the run.
    main.OnProcessingFinished();
    window.Flush();
    EXPECT_EQ(handedOn, c.offered ? std::vector<std::string>{"17 /out/night1_c"}
                                  : std::vector<std::string>{});
  }
}

}  // namespace
