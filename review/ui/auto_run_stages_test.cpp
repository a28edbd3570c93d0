// The automatic run's stage machine in the program's own windows: stages posted as the result
// windows, the catalog thread and the observation thread post them.

#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <string>

#include "platform/messages.h"
#include "review/post_run_chain.h"
#include "review/ui/auto_run_dlg.h"
#include "shell/ui/program_process.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using varnu::test::ScopedDataDir;

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

struct StageRun {
  ScopedDataDir data;
  Program p;
  CAutoRunDlg& dlg = *p.window.AutoRun();

  explicit StageRun(bool active = true) { p.main.autoRunActive = active; }
  void Post(int stage, int result = 0) {
    platform::PostMessage(dlg.GetSafeHwnd(),
                          platform::MakeMessage(review::kMsgAutoRunStage, stage, result));
  }
  std::string Log() const { return AutoRunLogText(data.path()); }
  bool WaitFor(const std::string& line, int times = 1) {
    return QTest::qWaitFor([&] { return Count(Log(), line) >= static_cast<std::size_t>(times); },
                           60000);
  }
  // The fast tracker goes from stage 5 straight to its satellite match: a marker that every
  // stage posted before it has been handled.
  void UseFastTracker() { dlg.Settings().bits = kAutoRunBitFast; }
};

constexpr const char* kMarker = "HandleStepKnownObjects: Loading known objects...";

TEST(AutoRunStagesUiTest, ACatalogNobodyAwaitsIsIgnored) {
  StageRun r;
  r.UseFastTracker();
  r.Post(3, 1);
  r.Post(5);
  ASSERT_TRUE(r.WaitFor(kMarker)) << r.Log();
  EXPECT_EQ(r.Log().find("HandleCatalogLoaded"), std::string::npos) << r.Log();

  r.dlg.State().awaitingCatalog = true;
  r.Post(3, 1);
  ASSERT_TRUE(r.WaitFor(kMarker, 2)) << r.Log();
  EXPECT_NE(r.Log().find("HandleCatalogLoaded: Catalog loaded OK"), std::string::npos);
  EXPECT_FALSE(r.dlg.State().awaitingCatalog);
}

TEST(AutoRunStagesUiTest, FinishingStagesOutsideARunAreIgnored) {
  StageRun r(false);
  r.UseFastTracker();
  r.Post(9, 1);
  r.Post(10);
  r.Post(5);
  ASSERT_TRUE(r.WaitFor(kMarker)) << r.Log();
  EXPECT_EQ(r.Log().find("HandleAutoRunFinished"), std::string::npos) << r.Log();
}

// Without an output folder for its done file the completion fails and the run ends with 1.
TEST(AutoRunStagesUiTest, ARunWithoutTracksReachesTheCompletion) {
  const struct {
    const char* name;
    bool close, output;
    int exitCode;
  } cases[] = {
      {"stays open", false, true, 0},
      {"closes", true, true, 0},
      {"no output folder", false, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StageRun r;
    varnu::test::TempDir output;
    if (c.output) r.dlg.OutputFolder() = output.str();
    r.dlg.Settings().closeOnFinish = c.close;
    // The tracker's result handler without a track, as after a run that found nothing.
    r.p.main.ShowTrackResults();
    ASSERT_TRUE(r.WaitFor("HandleAutoRunFinished: Auto Run completed.")) << r.Log();
    const std::string log = r.Log();
    EXPECT_LT(log.find("HandleAutoRunFinished: No tracks identified."),
              log.find("HandleAutoRunFinished: Auto Run completed."));
    EXPECT_EQ(
        log.find("HandleAutoRunFinished: Closing program per user settings") != std::string::npos,
        c.close);
    EXPECT_EQ(
        log.find("HandleAutoRunFinished: Failed to save the run's outputs") != std::string::npos,
        !c.output)
        << log;
    EXPECT_EQ(fs::exists(output.path() / "done.txt"), c.output);
    EXPECT_EQ(r.p.window.ExitCode(), c.exitCode);
    EXPECT_EQ(r.p.window.IsWindowVisible(), !c.close && c.output);
  }
}

// Without a loaded set every stage from 2 to 8 fails: a command-line run ends with code 1 and
// its line on standard error; a run that no command line started stops at the stage with the
// line in the log, and the program stays open.
TEST(AutoRunStagesUiTest, AFailedStageEndsOnlyACommandLineRunWithCodeOne) {
  const struct {
    const char* name;
    int stage, result;
    bool synthetic, skipObservations;
    const char* line;
  } cases[] = {
      {"no output folder to clean", 2, 0, true, true,
       "HandleVerify: CleanOutputDirectory(...) FAILED"},
      {"no catalog stars", 3, 0, true, true, "HandleCatalogLoaded: Failed to load star catalog"},
      {"confidence of no stage", 5, 7, true, true, "HandleConfidenceTracks: Reached unknown stage"},
      {"no navigator for the confidence", 5, 0, true, true,
       "HandleConfidenceTracks: No track navigator to compute it"},
      {"no known-object match", 6, 0, true, true,
       "HandleStepKnownObjects: Known-object match could not start"},
      {"no fast-tracker results", 6, 0, false, true,
       "HandleStepKnownObjects: No fast-tracker results to match"},
      {"no observations", 7, 0, true, false, "HandleCreateObs: Failed to create observations"},
      {"observations of no stage", 7, 5, true, true, "HandleCreateObs: Reached unknown stage"},
      {"no tracks to save", 8, 0, true, true, "HandleSaveTracks: Failed to save tracks"},
  };
  for (const auto& c : cases) {
    for (const bool commandLine : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (commandLine ? " (command line)" : ""));
      StageRun r(commandLine);
      if (!c.synthetic) r.UseFastTracker();
      r.dlg.Settings().skipObservations = c.skipObservations;
      r.dlg.State().awaitingCatalog = true;
      testing::internal::CaptureStderr();
      r.Post(c.stage, c.result);
      const bool logged = r.WaitFor(c.line);
      const std::string errors = testing::internal::GetCapturedStderr();
      ASSERT_TRUE(logged) << r.Log();
      EXPECT_EQ(r.p.window.ExitCode(), commandLine ? 1 : 0);
      EXPECT_EQ(r.p.window.IsWindowVisible(), !commandLine);
      EXPECT_EQ(errors.find(c.line) != std::string::npos, commandLine) << errors;
      EXPECT_EQ(r.Log().find("HandleAutoRunFinished"), std::string::npos) << r.Log();
      EXPECT_FALSE(r.dlg.ObservationThreadBusy());
    }
  }
}

// The track-file job is a command-line run of its own: its failed save ends it with code 1.
TEST(AutoRunStagesUiTest, ATrackFileJobThatCannotSaveEndsWithCodeOne) {
  StageRun r(false);
  varnu::test::TempDir output;
  r.dlg.OutputFolder() = output.str();
  r.dlg.Settings().skipObservations = true;
  r.dlg.State().trackFileJob = true;
  r.Post(7, 0);
  ASSERT_TRUE(r.WaitFor("HandleSaveTracks: Failed to save tracks")) << r.Log();
  const std::string log = r.Log();
  EXPECT_LT(log.find("HandleCreateObs: Skipping creation of observations..."),
            log.find("SaveTracks: Failed to save track file '" + output.str() +
                     "/track_list_all-cm.trk'"))
      << log;
  EXPECT_EQ(r.p.window.ExitCode(), 1);
  EXPECT_FALSE(fs::exists(output.path() / "done-cm.txt"));
}

}  // namespace
