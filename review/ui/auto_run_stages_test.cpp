// The automatic run's stage machine in the program's own windows: stages posted as the result
// windows, the catalog thread and the observation thread post them.

#include <gtest/gtest.h>

#include <QTest>
#include <string>

#include "platform/messages.h"
#include "review/post_run_chain.h"
#include "review/ui/auto_run_dlg.h"
#include "shell/ui/program_process.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"

namespace {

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

  r.dlg.State().awaitingCatalog = true;
  r.Post(3, 0);
  r.Post(5);
  ASSERT_TRUE(r.WaitFor(kMarker, 3)) << r.Log();
  EXPECT_NE(r.Log().find("HandleCatalogLoaded: Failed to load star catalog"), std::string::npos);
  EXPECT_EQ(Count(r.Log(), "HandleConfidenceTracks: Track confidence computed OK"), 3u);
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

TEST(AutoRunStagesUiTest, ARunWithoutTracksReachesTheCompletion) {
  for (bool close : {false, true}) {
    SCOPED_TRACE(close);
    StageRun r;
    r.dlg.Settings().closeOnFinish = close;
    // The tracker's result handler without a track, as after a run that found nothing.
    r.p.main.ShowTrackResults();
    ASSERT_TRUE(r.WaitFor("HandleAutoRunFinished: Auto Run completed.")) << r.Log();
    const std::string log = r.Log();
    EXPECT_LT(log.find("HandleAutoRunFinished: No tracks identified."),
              log.find("HandleAutoRunFinished: Auto Run completed."));
    EXPECT_EQ(
        log.find("HandleAutoRunFinished: Closing program per user settings") != std::string::npos,
        close);
    EXPECT_EQ(r.p.window.IsWindowVisible(), !close);
  }
}

// Without a loaded set the track lists cannot be saved: the run stops at stage 8 with its line
// and the program stays open, whatever the observation and track-file settings.
TEST(AutoRunStagesUiTest, ObservationsThenTracksStopWithoutASet) {
  const struct {
    const char* name;
    bool skipObservations, trackFileJob;
    std::vector<const char*> lines;
    const char* absent;
  } cases[] = {
      {"observations",
       false,
       false,
       {"HandleCreateObs: Creating observations...",
        "CreateObservations(1): GetImgFromIdx(0) returned NULL",
        "HandleCreateObs: Finished creating observations.", "HandleSaveTracks: Saving tracks...",
        "HandleSaveTracks: Failed to save tracks"},
       "Skipping"},
      {"observations skipped",
       true,
       false,
       {"HandleCreateObs: Skipping creation of observations...",
        "HandleSaveTracks: Saving tracks...", "HandleSaveTracks: Failed to save tracks"},
       "Creating observations"},
      {"track-file job",
       true,
       true,
       {"HandleCreateObs: Skipping creation of observations...",
        "SaveTracks: Failed to save track file", "HandleSaveTracks: Failed to save tracks"},
       "Creating observations"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StageRun r;
    varnu::test::TempDir output;
    r.dlg.OutputFolder() = output.str();
    r.dlg.Settings().closeOnFinish = true;
    r.dlg.Settings().skipObservations = c.skipObservations;
    r.dlg.State().trackFileJob = c.trackFileJob;
    r.Post(7, 0);
    ASSERT_TRUE(r.WaitFor(c.lines.back())) << r.Log();
    QTest::qWait(100);
    const std::string log = r.Log();
    std::size_t at = 0;
    for (const char* line : c.lines) {
      const std::size_t next = log.find(line, at);
      EXPECT_NE(next, std::string::npos) << line << "\n" << log;
      at = next == std::string::npos ? at : next;
    }
    EXPECT_EQ(log.find(c.absent), std::string::npos) << log;
    EXPECT_EQ(log.find("HandleAutoRunFinished"), std::string::npos) << log;
    EXPECT_FALSE(r.dlg.ObservationThreadBusy());
    EXPECT_TRUE(r.p.window.IsWindowVisible());
  }
}

}  // namespace
