// The navigator's "Compute Confidence": the workers run over the first frame's tracks with the
// progress window open, the navigator is busy meanwhile, and the end refreshes the list and
// answers whoever started it.

#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ui/progress_compute_confidence_dlg.h"
#include "review/post_run_chain.h"
#include "review/ui/track_navigator_dlg.h"
#include "shell/runs/recording_main_window.h"
#include "tests/test_support.h"
#include "tracker/tracker_settings.h"
#include "viewer/ui/img_viewer_test_fixture.h"

namespace {

using namespace platform::ui;

constexpr int kComputeConfidence = 33223, kCancel = 1041, kProgressText = 1011;

// A navigator over five tracks of the given classes; the progress window stays for reading
// after the navigator closes it.
struct ConfidenceNavigator {
  varnu::test::LoadedSet set{false};
  varnu::test::MessageBoxRecorder boxes;
  RecordingMainWindow autoRun{set.main};
  std::unique_ptr<CProgressComputeConfidenceDlg> progress;
  int progressCloses = 0;
  std::unique_ptr<CTrackNavigatorDlg> dlg;

  explicit ConfidenceNavigator(const std::vector<int>& classes) {
    for (std::size_t i = 0; i < classes.size(); ++i) {
      TrackRecord t;
      t.X = 10 + static_cast<int>(i);
      t.Y = 20;
      t.confidenceClass = classes[i];
      Tracks().push_back(t);
    }
    TrackNavigatorLinks links;
    links.confidenceProgress = [this](bool open) -> CProgressComputeConfidenceDlg* {
      if (!open) {
        ++progressCloses;
        progress->ShowWindow(SW_HIDE);
        return nullptr;
      }
      progress = std::make_unique<CProgressComputeConfidenceDlg>(nullptr);
      EXPECT_TRUE(progress->Create());
      progress->ShowWindow(SW_SHOW);
      return progress.get();
    };
    dlg = std::make_unique<CTrackNavigatorDlg>(set.main, std::move(links), nullptr);
    EXPECT_TRUE(dlg->Create());
    dlg->ShowWindow(SW_SHOW);
  }
  ~ConfidenceNavigator() { dlg.reset(); }
  std::vector<TrackRecord>& Tracks() { return set.main.FirstFrame()->tracks; }
};

TEST(TrackNavigatorConfidenceUiTest, ComputationRunsToItsEndOrItsCancel) {
  const struct {
    const char* name;
    bool autoRun, cancel;
    std::vector<std::string> texts;  // what the progress text may end as
    int rows;  // one track hidden meanwhile; in a run the computed classes decide (-1)
    std::vector<std::pair<int, int>> answers;
  } cases[] = {
      {"menu, to the end", false, false, {"Track 5/5"}, 4, {}},
      {"automatic run, cancelled", true, true, {"Track 5000/5000", "Track 1/5"}, -1, {{5, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    varnu::test::ScopedDataDir data;
    TrackerSettings settings;
    settings.confidenceThreads = 2;
    ASSERT_TRUE(SaveTrackerSettings2(settings));
    ConfidenceNavigator n({4, 4, 2, 4, 4});
    n.set.main.autoRunActive = c.autoRun;
    ASSERT_EQ(n.dlg->List().GetItemCount(), 5);

    if (c.autoRun)
      n.dlg->SendMessage(platform::MakeMessage(review::kMsgAutoRunStage, 5));
    else
      n.dlg->SendCommand(kComputeConfidence);
    ASSERT_TRUE(n.dlg->Busy());
    ASSERT_TRUE(n.progress && n.progress->IsWindowVisible());
    if (c.cancel) n.progress->SendCommand(kCancel);
    n.Tracks()[1].filtered = 1;
    n.dlg->RefreshList();  // not while the workers run
    EXPECT_EQ(n.dlg->List().GetItemCount(), 5);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !n.dlg->Busy(); }, 60000));
    EXPECT_EQ(n.progressCloses, 1);
    EXPECT_FALSE(n.progress->IsWindowVisible());
    const std::string text = n.progress->GetDlgItemText(kProgressText);
    EXPECT_NE(std::find(c.texts.begin(), c.texts.end(), text), c.texts.end()) << text;
    if (c.rows >= 0) {
      EXPECT_EQ(n.dlg->List().GetItemCount(), c.rows);
    } else {  // the run keeps the tracks of class 3 and up; the class-2 one goes
      EXPECT_LT(n.Tracks().size(), 5u);
      int shown = 0;
      for (const TrackRecord& t : n.Tracks()) {
        EXPECT_GE(t.confidenceClass, 3);
        shown += t.filtered == 0;
      }
      EXPECT_EQ(n.dlg->List().GetItemCount(), shown);
    }
    EXPECT_EQ(n.autoRun.autoRunStages, c.answers);
    EXPECT_TRUE(n.boxes.boxes().empty());
  }
}

// The workers walk the track list: nothing is deleted from it meanwhile.
TEST(TrackNavigatorConfidenceUiTest, DeletingRefusesWhileTheWorkersRun) {
  varnu::test::ScopedDataDir data;
  TrackerSettings settings;
  settings.confidenceThreads = 2;
  ASSERT_TRUE(SaveTrackerSettings2(settings));
  ConfidenceNavigator n({4, 4, 4, 4, 4});
  n.dlg->List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  n.dlg->SendCommand(kComputeConfidence);
  ASSERT_TRUE(n.dlg->Busy());
  n.dlg->SendMessage(MSG_LIST_DELETE_KEY);
  n.dlg->SendCommand(33997);  // Apply Auto Mask
  EXPECT_EQ(n.Tracks().size(), 5u);
  ASSERT_EQ(n.boxes.boxes().size(), 2u);
  for (const auto& box : n.boxes.boxes())
    EXPECT_EQ(box.text, "Processing in progress -- please wait or cancel the operation");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !n.dlg->Busy(); }, 60000));
}

// A worker may be waiting for the main thread to show its progress when the navigator goes.
TEST(TrackNavigatorConfidenceUiTest, ClosingTheNavigatorStopsItsWorkers) {
  varnu::test::ScopedDataDir data;
  TrackerSettings settings;
  settings.confidenceThreads = 2;
  ASSERT_TRUE(SaveTrackerSettings2(settings));
  ConfidenceNavigator n({4, 4, 4, 4, 4});
  n.dlg->SendCommand(kComputeConfidence);
  ASSERT_TRUE(n.dlg->Busy());
  n.dlg.reset();
  EXPECT_EQ(n.progressCloses, 1);
  EXPECT_NE(n.progress->GetDlgItemText(kProgressText), "Track 5/5");
}

}  // namespace
