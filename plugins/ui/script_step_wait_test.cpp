// A script's steps that wait for the main window end with the end of their own work, whatever
// else wakes them meanwhile, and every end of a run wakes them.
#include <gtest/gtest.h>

#include <QTest>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "compute/compute_device.h"
#include "imagemodel/img_frame.h"
#include "orbits/known_object_settings.h"
#include "plugins/plugin_waiter.h"
#include "plugins/ui/program_plugin_services.h"
#include "review/ui/track_navigator_dlg.h"
#include "shell/ui/program_process.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"
#include "tracker/script_run_params.h"
#include "tracker/synthetic_fits_set.h"

namespace {

constexpr int kSide = 48;

// The program with two loaded frames of a set on disk.
struct LoadedProgram {
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  varnu::test::MessageBoxRecorder boxes;
  FakeImageSet list;
  Program p;
  ComputeDevice device{nullptr};
  std::shared_ptr<PluginWaiter> waiter = std::make_shared<PluginWaiter>();

  explicit LoadedProgram(bool plateSolved = false) {
    // Two flat frames in one buffer: 2 * 48 * 48 = 4608 pixels, each 700.
    const std::vector<std::uint16_t> pixels(2 * kSide * kSide, 700);
    const auto paths = WriteFitsFrames(dir.str(), pixels, {2, kSide}, plateSolved);
    list.SetFiles(paths, kSide, kSide);
    // The size comes to 2 * 48 * 48 * 2 = 9216, the bytes of both frames at 16 bits a pixel.
    EXPECT_TRUE(device.Init(std::uint64_t(2) * kSide * kSide * 2, 2, kSide, kSide, true));
    for (int k = 0; k < 2; ++k) {
      auto frame = std::make_unique<ImgFrame>();
      frame->AttachDevice(&device);
      EXPECT_EQ(frame->LoadFits(paths[k], k), ImgFrame::kLoaded);
      frame->LoadPlateSolution();
      p.main.runFrames.push_back(std::move(frame));
    }
    p.main.imageSet = &list;
    p.main.pluginWaiters.push_back(waiter);
  }
  ~LoadedProgram() {
    // The frames hold a pointer to device, which as a later member is destroyed before p. Clearing
    // them here releases them while the device still exists.
    p.main.pluginWaiters.clear();
    p.main.runFrames.clear();
    p.main.imageSet = nullptr;
  }
  // The navigator on the first frame's tracks, opened as for a script's tracker run.
  CTrackNavigatorDlg* OpenNavigator(const std::vector<bool>& hidden) {
    for (std::size_t i = 0; i < hidden.size(); ++i) {
      TrackRecord t;
      // Spaces the tracks 8 pixels apart on the middle row: three of them lie at X = 10, 18 and
      // 26.
      t.X = 10 + 8 * static_cast<int>(i);
      t.Y = 24;
      t.filtered = hidden[i];
      p.main.FirstFrame()->tracks.push_back(t);
    }
    p.main.runMode = 3;
    // Set only while the window opens; the steps under test raise and clear the flag themselves.
    p.main.scriptRunActive = true;
    p.window.SendMessage(platform::MakeMessage(MSG_VIEW_TRACKS));
    p.main.scriptRunActive = false;
    return p.window.TrackNavigator();
  }
};

// Runs work on a script's thread; the main thread serves it, and wakes the waiters for
// something else all the while, until the work has returned.
template <typename R>
std::optional<R> OnScriptThread(const std::function<R()>& work, CSkyloomDlg& main) {
  std::optional<R> result;
  std::atomic<bool> done{false};
  std::thread script([&] {
    result = work();
    done = true;
  });
  // qWaitFor keeps handling events, which the script thread's blocking OnMain calls depend on; a
  // plain join here would deadlock. Waking at every poll shows up a step that takes any wake for
  // its own end.
  const bool ended = QTest::qWaitFor(
      [&] {
        main.WakePluginWaiters();
        return done.load();
      },
      60000);
  if (!ended) main.EndScriptStage(false);  // lets the thread go
  script.join();
  // An empty optional means that the step did not return within 60 seconds, even if it did so
  // after being let go.
  return ended ? result : std::nullopt;
}

TEST(ScriptStepWaitUiTest, ConfidenceStepEndsWithItsComputation) {
  struct Case {
    const char* name;
    std::vector<bool> hidden;  // the tracks, hidden or not
    bool ok;
    std::string text;
    std::size_t tracksAfter;
  };
  // In the first case three visible tracks shrink to the one asked for by NumTracksToVerify. In
  // the second both tracks are hidden, so the navigator refuses and the two stay as they were.
  const Case cases[] = {
      {"three tracks, one to verify",
       {false, false, false},
       true,
       "Compute confidence completed.",
       1},
      {"no row to compute",
       {true, true},
       false,
       "Compute confidence failed: the navigator has no track to compute",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedProgram l;
    ASSERT_NE(l.OpenNavigator(c.hidden), nullptr);
    ProgramPluginServices services(l.p.main, l.p.window);
    ScriptRunParams params = l.p.main.scriptRunParams;
    params.MinTrackConfidence = 0;
    params.NumTracksToVerify = 1;
    const auto result = OnScriptThread<PluginStepResult>(
        [&] { return services.RunTrackerStep("perform_step_confidence", params, *l.waiter); },
        l.p.main);
    ASSERT_TRUE(result) << "the step never ended";
    EXPECT_EQ(result->ok, c.ok);
    EXPECT_EQ(result->text, c.text);
    EXPECT_EQ(l.p.main.FirstFrame()->tracks.size(), c.tracksAfter);
  }
}

// The match starts, and ends without its database: the step fails when the match has ended.
TEST(ScriptStepWaitUiTest, KnownObjectsStepEndsWithTheMatch) {
  // The frames carry a plate solution, and the navigator is opened below, so the step gets past
  // its refusals and really starts a match.
  LoadedProgram l(true);
  KnownObjectSettings settings;
  SetDefaultKnownObjectSettings(settings);
  ASSERT_TRUE(SaveKnownObjectSettings(settings));
  ASSERT_NE(l.OpenNavigator({false, false}), nullptr);
  ASSERT_TRUE(l.p.main.FirstFrame()->plateSolutionValid());
  ProgramPluginServices services(l.p.main, l.p.window);
  ScriptRunParams params = l.p.main.scriptRunParams;
  params.SyntheticRun = true;
  const auto result = OnScriptThread<PluginStepResult>(
      [&] { return services.RunTrackerStep("perform_step_known_objects", params, *l.waiter); },
      l.p.main);
  ASSERT_TRUE(result) << "the step never ended";
  EXPECT_FALSE(result->ok);
  // The bare text matters: a refused start would have added a colon and a reason, so this shows
  // that the match began and then ended without success.
  EXPECT_EQ(result->text, "Known objects failed");
  // Said where an unattended run says it.
  EXPECT_NE(AutoRunLogText(l.data.path()).find("MPCORB file cannot be read"), std::string::npos);
}

TEST(ScriptStepWaitUiTest, StepsThatCannotStartEndAtOnceWithTheirReason) {
  struct Case {
    const char* step;
    bool synthetic;
    std::string text;
  };
  const Case cases[] = {
      {"perform_step_confidence", true, "Compute confidence failed: no track navigator is open"},
      {"perform_step_known_objects", true, "Known objects failed: no track navigator is open"},
      {"perform_step_known_objects", false,
       "Known objects failed: no fast-tracker results window is open"},
  };
  // OpenNavigator is not called, so neither result window exists. A step that waited regardless
  // would have no stage to end it and would run into the 60 seconds of OnScriptThread.
  LoadedProgram l;
  ProgramPluginServices services(l.p.main, l.p.window);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ScriptRunParams params = l.p.main.scriptRunParams;
    params.SyntheticRun = c.synthetic;
    const auto result = OnScriptThread<PluginStepResult>(
        [&] { return services.RunTrackerStep(c.step, params, *l.waiter); }, l.p.main);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->ok);
    EXPECT_EQ(result->text, c.text);
  }
}

// Each way a run can end, a waiting step hears of it.
TEST(ScriptStepWaitUiTest, EveryRunEndWakesTheWaitingSteps) {
  struct Case {
    const char* name;
    std::function<void(LoadedProgram&)> end;
  };
  const Case cases[] = {
      {"a run whose frames were all excluded",
       [](LoadedProgram& l) {
         // With the frames gone, the finish message is what has to wake the step.
         l.p.main.runFrames.clear();
         l.p.window.PostMessage(platform::MakeMessage(MSG_RUN_FINISHED));
       }},
      {"a viewer run on a set that cannot be read",
       [](LoadedProgram& l) {
         // Cutting the last file to 100 bytes leaves less than one 2880-byte FITS header block, so
         // the viewer run starts on a set it cannot read.
         std::filesystem::resize_file(l.list.RunEntries().back().path, 100);
         l.p.main.OnViewImages();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedProgram l;
    // Drawn before the run can end, in the same order as the program's own steps do it.
    const std::uint64_t ticket = l.waiter->Begin();
    // Starts at -1 for "still waiting"; the bool from WaitFor then makes it 1 when the condition
    // was met or 0 when the wait was given up.
    std::atomic<int> woken{-1};
    std::thread step([&] {
      woken = l.waiter->WaitFor(
          ticket, [&] { return !l.p.main.runActive.load(); }, std::chrono::hours(1));
    });
    c.end(l);
    const bool ended = QTest::qWaitFor([&] { return woken.load() != -1; }, 60000);
    if (!ended) {
      // A new Begin outdates the ticket that the thread waits on, and the Wake makes it look
      // again. WaitFor then returns false, so join cannot hang and the last check expects 0.
      l.waiter->Begin();  // lets the step go
      l.waiter->Wake();
    }
    step.join();
    EXPECT_TRUE(ended);
    EXPECT_EQ(woken.load(), ended ? 1 : 0);
  }
}

}  // namespace
