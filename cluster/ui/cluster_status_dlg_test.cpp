#include "cluster/ui/cluster_status_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <set>
#include <tuple>

#include "cluster/cluster_allocation.h"
#include "cluster/node_process_fixture.h"
#include "cluster/ui/config_cluster_dlg.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "review/ui/track_navigator_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/menu_choice.h"
#include "tests/test_support.h"
#include "tracker/adaptive_tracker_config.h"
#include "tracker/synthetic_fits_set.h"
#include "tracker/ui/config_tracker_adaptive_dlg.h"
#include "tracker/ui/min_threshold_dlg.h"
#include "tracker/worker_node_list.h"

namespace fs = std::filesystem;

namespace {

using cluster_test::NodeProcess;

// OK on each question a tracker run asks, once as it comes up: the sensitivity, the tracker's
// configuration and the cluster allocation.
struct RunQuestions {
  // Fires from whatever event loop is running, a modal window's own loop included, so a question
  // is answered while the code that opened it still waits for the answer.
  QTimer timer;
  std::set<platform::ui::CDialog*> open;  // answered and still up
  // Cluster allocation windows answered so far: 0 after a local run, 1 after the first run with
  // cluster operation on.
  int allocations = 0;
  RunQuestions() {
    QObject::connect(&timer, &QTimer::timeout, [this] {
      // Built afresh on each tick, so a window that has closed drops out, and a later one at the
      // same address is answered as new.
      std::set<platform::ui::CDialog*> now;
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* d = dynamic_cast<platform::ui::CDialog*>(platform::ui::CWnd::FromWidget(w));
        // Other windows, and these three while not modal, are left to the test itself.
        if (!d || !d->IsModal() ||
            !(dynamic_cast<CConfigClusterDlg*>(d) || dynamic_cast<CMinThresholdDlg*>(d) ||
              dynamic_cast<CConfigTrackerAdaptiveDlg*>(d)))
          continue;
        // Entered before the check below: a window skipped first would be missing from open on the
        // next tick and get a second OK.
        now.insert(d);
        if (open.count(d)) continue;
        if (dynamic_cast<CConfigClusterDlg*>(d)) ++allocations;
        d->SendCommand(platform::IDOK);
      }
      open = std::move(now);
    });
    timer.start(20);
  }
};

// The order of the members matters. The data folder and the box recorder are in place before the
// program starts and outlast it; questions comes last, so its timer stops before the windows it
// looks at are destroyed.
struct ClusterProgram {
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  varnu::test::MessageBoxRecorder boxes;
  Program p;
  RunQuestions questions;

  // The synthetic night with a star moving a pixel a frame, in the image manager.
  void LoadNight() {
    // The configuration window is merely answered with OK, so the settings the search should use
    // have to be saved before the run. The range 0.3 to 1.2 brackets the 0.5 of the star.
    AdaptiveTrackerSettings search;  // what a user would search 0.5 "/min for
    search.LimitSpeed = 1;
    search.SpeedMin = 0.3;
    search.SpeedMax = 1.2;
    ASSERT_TRUE(SaveAdaptiveTrackerConfig(search));
    SyntheticSetSpec spec;
    spec.sourcePeak = 400.0;
    const std::vector<std::string> files = WriteSyntheticFits(dir.str(), spec);
    CImageManagerDlg* manager = p.window.ImageManager();
    ASSERT_TRUE(manager->AddFiles(manager->GetSafeHwnd(), 1, files, true));
    // AddFiles returns before the files are in. The count alone could be right while the adding is
    // still finishing, so both are waited for.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return manager->entries().size() == files.size() && !manager->IsAdding(); }, 60000));
  }
  // A run passes from one thread or stage to another, so one flag alone could be clear in the
  // middle of it. Idle means that none of them has work left.
  bool Idle() const {
    const CSkyloomDlg& m = p.main;
    return !m.runActive && !m.runThread.Busy() && !m.finishThread.Busy() && !m.trackStage.Busy() &&
           !m.mergeStage.Busy() && m.slices.AllDone() && !m.clusterRunActive;
  }
  // A run from the menu that ends with its tracks in the navigator.
  bool TracksShown() {
    // The navigator is looked up on each poll because it may come up during the wait. Idle() is
    // asked first: a list filled by an earlier run does not count while the new run is going.
    const bool shown = QTest::qWaitFor(
        [&] {
          CTrackNavigatorDlg* n = p.window.TrackNavigator();
          return Idle() && n && n->List().GetItemCount() > 0 && !n->Busy();
        },
        300000);
    return shown;
  }
  // The window of the hand-over, once it lists rows machines.
  CClusterStatusDlg* StatusWindow(int rows = 0) {
    // Gives null on a timeout. The window is fetched anew on each poll, since a later run puts a
    // new one in place of the last; rows tells them apart when the counts differ, as when a window
    // of three machines gives way to one of two. With rows 0 the count is not looked at.
    CClusterStatusDlg* status = nullptr;
    const bool open = QTest::qWaitFor(
        [&] {
          status = p.window.ClusterStatus();
          return status && status->IsWindow() && !p.main.clusterRunActive &&
                 (rows == 0 || status->List().GetItemCount() == rows) && !p.main.runThread.Busy();
        },
        120000);
    return open ? status : nullptr;
  }
  // Takes the first four columns as text, so that a whole table is compared at once and a failure
  // prints it. Column 0 is the machine, 1 its type, and 3 tells for a node whether it holds the
  // set.
  std::vector<std::vector<std::string>> Rows(CClusterStatusDlg& status) {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < status.List().GetItemCount(); ++r) {
      rows.emplace_back();
      for (int c = 0; c < 4; ++c) rows.back().push_back(status.List().GetItemText(r, c));
    }
    return rows;
  }
};

using Track = std::tuple<int, int, double, double, double, double, double>;
// Sorted, because the order of the tracks may depend on how the work was split. The doubles are
// compared exactly, so two runs agree only if their values are identical. Without a first frame
// the result is empty, which is why the caller checks its reference for that.
std::vector<Track> Tracks(const CSkyloomDlg& main) {
  std::vector<Track> tracks;
  if (const ImgFrame* first = main.FirstFrame())
    for (const TrackRecord& t : first->tracks)
      tracks.emplace_back(t.X, t.Y, t.RateX, t.RateY, t.RateXEnd, t.RateYEnd, t.Peak);
  std::sort(tracks.begin(), tracks.end());
  return tracks;
}

// Uses EXPECT because a fatal assertion cannot be used in a function that returns a value; a node
// that gave no port thus yields 0 and a recorded failure with its output.
int Port(NodeProcess& node) {
  const int port = node.WaitForPort();
  EXPECT_NE(port, 0) << node.Output();
  return port;
}

// The local run comes first and is the reference: the cluster runs, with and without this
// machine's share, must give the very same tracks.
TEST(ClusterStatusUiTest, ATrackerRunSharedWithTwoNodesListsTheTracksOfALocalRun) {
  ClusterProgram t;
  t.LoadNight();
  varnu::test::ChooseMenuItem(t.p.window, "&Action", "Synthetic Tracker\tF6");
  ASSERT_TRUE(t.TracksShown()) << varnu::test::BoxTexts(t.boxes);
  const std::vector<Track> local = Tracks(t.p.main);
  // With an empty reference, the comparisons below would also pass for runs that find nothing.
  ASSERT_FALSE(local.empty());
  // No allocation was asked for, so this run was a local one.
  EXPECT_EQ(t.questions.allocations, 0);

  // The nodes are started before the list is saved, because the list needs the ports they report.
  NodeProcess a(t.data.path(), 0), b(t.data.path(), 1);
  ASSERT_TRUE(SaveWorkerNodeList(
      {{"node0", "127.0.0.1", 3.0, Port(a)}, {"node1", "127.0.0.1", 1.0, Port(b)}}));
  // Chosen only while the option is clear, so that a setting already on is left as it is.
  if (!t.p.main.clusterOptions.bytes[0])
    varnu::test::ChooseMenuItem(t.p.window, "&Network", "Enable cluster operation");
  varnu::test::ChooseMenuItem(t.p.window, "&Action", "Synthetic Tracker\tF6");
  CClusterStatusDlg* status = t.StatusWindow();
  ASSERT_NE(status, nullptr) << varnu::test::BoxTexts(t.boxes);
  EXPECT_EQ(t.questions.allocations, 1);
  EXPECT_EQ(status->GetWindowText(), "Cluster Status");
  // Handed over: this machine's tracker waits for Start.
  EXPECT_FALSE(t.p.main.trackingStarted);
  using Rows = std::vector<std::vector<std::string>>;
  // Nothing is known of the nodes before Start, hence the dashes; this machine has the images
  // loaded and is ready.
  EXPECT_EQ(t.Rows(*status), (Rows{{"node0", "REMOTE", "---", "---"},
                                   {"node1", "REMOTE", "---", "---"},
                                   {"Local machine", "LOCAL", "Ready", "Ready"}}));

  varnu::test::PressButton(*status, "Start");
  // The flag is up as soon as the press returns, so a caller need not wait to see that the run has
  // begun.
  EXPECT_TRUE(status->Running());
  ASSERT_TRUE(t.TracksShown()) << varnu::test::BoxTexts(t.boxes) << a.Output() << b.Output();
  EXPECT_FALSE(status->Running());
  // A failed run would have reported itself in a box.
  EXPECT_TRUE(t.boxes.boxes().empty()) << varnu::test::BoxTexts(t.boxes);
  // Every machine computed its share; the nodes' results were collected.
  EXPECT_EQ(t.Rows(*status), (Rows{{"node0", "REMOTE", "Ready", "Ready"},
                                   {"node1", "REMOTE", "Ready", "Ready"},
                                   {"Local machine", "LOCAL", "Finished", "Ready"}}));
  EXPECT_EQ(Tracks(t.p.main), local);
  EXPECT_EQ(t.p.main.nodeIndex, -1);
  // The two nodes share this machine's worker folder: the set went there once.
  EXPECT_NE(a.Log().find("Received ACTION_UPLOAD"), std::string::npos);
  EXPECT_EQ(b.Log().find("Received ACTION_UPLOAD"), std::string::npos);
  for (NodeProcess* n : {&a, &b})
    EXPECT_NE(n->Log().find("Received ACTION_COMPUTE"), std::string::npos);
  EXPECT_TRUE(status->GetDlgItem(1412)->IsWindowEnabled());
  EXPECT_FALSE(status->GetDlgItem(1041)->IsWindowEnabled());

  // Refresh asks each node again whether it holds the set.
  varnu::test::PressButton(*status, "Refresh");
  // The press clears the old answer at once, so the "Ready" waited for below is a new reply and
  // not the one left by the run.
  EXPECT_EQ(status->List().GetItemText(0, 3), "---");
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return status->List().GetItemText(0, 3) == "Ready" &&
               status->List().GetItemText(1, 3) == "Ready";
      },
      60000));

  // With this machine left out of the allocation only the nodes search, and find the same.
  ASSERT_TRUE(SaveDeallocated({{"Local machine", "LOCAL"}}, DeallocatedPath()));
  // The allocation window reads the file just saved and, answered with OK, writes the same choice
  // back, so this machine stays left out.
  varnu::test::ChooseMenuItem(t.p.window, "&Action", "Synthetic Tracker\tF6");
  status = t.StatusWindow(2);  // a new window in place of the last
  ASSERT_NE(status, nullptr) << varnu::test::BoxTexts(t.boxes);
  EXPECT_EQ(t.Rows(*status),
            (Rows{{"node0", "REMOTE", "---", "---"}, {"node1", "REMOTE", "---", "---"}}));
  varnu::test::PressButton(*status, "Start");
  ASSERT_TRUE(t.TracksShown()) << varnu::test::BoxTexts(t.boxes);
  // With no share for this machine, its tracker is not started at any point of the run.
  EXPECT_FALSE(t.p.main.trackingStarted);
  EXPECT_EQ(Tracks(t.p.main), local);
  EXPECT_TRUE(t.boxes.boxes().empty()) << varnu::test::BoxTexts(t.boxes);
}

TEST(ClusterStatusUiTest, CancelEndsTheRunAndTellsTheNodes) {
  ClusterProgram t;
  // Answers the question that Cancel asks; with any other answer the run would go on.
  t.boxes.AnswerWith(platform::IDYES);
  t.LoadNight();
  NodeProcess a(t.data.path(), 0);
  ASSERT_TRUE(SaveWorkerNodeList({{"node0", "127.0.0.1", 1.0, Port(a)}}));
  if (!t.p.main.clusterOptions.bytes[0])
    varnu::test::ChooseMenuItem(t.p.window, "&Network", "Enable cluster operation");
  varnu::test::ChooseMenuItem(t.p.window, "&Action", "Synthetic Tracker\tF6");
  CClusterStatusDlg* status = t.StatusWindow();
  ASSERT_NE(status, nullptr) << varnu::test::BoxTexts(t.boxes);
  varnu::test::PressButton(*status, "Start");
  varnu::test::PressButton(*status, "Cancel");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !status->Running() && t.Idle(); }, 120000));
  // The first box is the question, the second reports how the run ended.
  ASSERT_EQ(t.boxes.boxes().size(), 2u) << varnu::test::BoxTexts(t.boxes);
  EXPECT_EQ(t.boxes.boxes()[0].text, "Are you sure you wish to cancel?");
  EXPECT_EQ(t.boxes.boxes()[0].caption, "Warning");
  EXPECT_EQ(t.boxes.boxes()[1].caption, "Info");
  EXPECT_TRUE(t.p.main.FirstFrame()->tracks.empty());
  // The run's last exchange, its cancel to the node, was not stopped with the others.
  const std::string log = cluster_test::ReadText(t.data.path() / "worker_node" / "log.txt");
  EXPECT_TRUE(log.ends_with("]: Action completed for node 'node0'\r\n")) << log;
  EXPECT_TRUE(status->GetDlgItem(1412)->IsWindowEnabled());

  // Closing the window in the middle of a run ends the run with it.
  varnu::test::PressButton(*status, "Start");
  // Makes sure that a run is going, or closing the window would prove nothing. It also shows that
  // the same window can start again after a cancel.
  ASSERT_TRUE(t.p.main.clusterRunActive);
  // The window goes but its object is still there to be asked; from here on the end of the run is
  // read from the main window.
  status->OnClose();
  EXPECT_FALSE(status->IsWindow());
  EXPECT_TRUE(QTest::qWaitFor([&] { return t.Idle(); }, 120000));
  EXPECT_EQ(t.p.main.nodeIndex, -1);
}

// What would end the program in an interactive run is shown, and the program stays.
TEST(ClusterStatusUiTest, AFailedRunIsShownAndTheProgramGoesBackToIdle) {
  ClusterProgram t;
  t.LoadNight();
  {
    // The node lives just long enough to report a port. Waiting for its end after the kill means
    // that nothing listens there when the run calls it.
    NodeProcess gone(t.data.path(), 0);
    ASSERT_TRUE(SaveWorkerNodeList({{"node0", "127.0.0.1", 1.0, Port(gone)}}));
    gone.Signal(SIGKILL);
    ASSERT_TRUE(gone.process().Wait());
  }
  if (!t.p.main.clusterOptions.bytes[0])
    varnu::test::ChooseMenuItem(t.p.window, "&Network", "Enable cluster operation");
  varnu::test::ChooseMenuItem(t.p.window, "&Action", "Synthetic Tracker\tF6");
  CClusterStatusDlg* status = t.StatusWindow();
  ASSERT_NE(status, nullptr);
  varnu::test::PressButton(*status, "Start");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !status->Running() && t.Idle(); }, 120000));
  ASSERT_EQ(t.boxes.boxes().size(), 1u);
  EXPECT_EQ(t.boxes.boxes()[0].caption, "Info");
  // Compares the start of the text only, as the reason that follows depends on how the connection
  // failed.
  EXPECT_EQ(t.boxes.boxes()[0].text.rfind("Node 'node0' failed", 0), 0u) << t.boxes.boxes()[0].text;
  EXPECT_TRUE(t.p.window.IsWindow());
  EXPECT_EQ(t.p.main.nodeIndex, -1);
  EXPECT_TRUE(status->GetDlgItem(1412)->IsWindowEnabled());

  // A key that others may read is not used: the run does not begin, and says why.
  t.boxes.clear();
  // The key must exist by now: fs::permissions throws when the file is missing.
  const fs::path key = t.data.path() / "cluster_key.dat";
  fs::permissions(key, fs::perms::group_read, fs::perm_options::add);
  varnu::test::PressButton(*status, "Start");
  // Checked straight after the press, without a wait: the refusal comes before the run's thread is
  // started. The first box gives the reason, the second the step that failed.
  ASSERT_EQ(t.boxes.boxes().size(), 2u) << varnu::test::BoxTexts(t.boxes);
  EXPECT_EQ(t.boxes.boxes()[0].text,
            "the cluster key " + key.string() + " may be read by others; it must have mode 0600");
  EXPECT_EQ(t.boxes.boxes()[1].text, "HandleAutoRun: BeginProcessing(...) [FAILED]");
  EXPECT_FALSE(status->Running());
  // Put back so that the next refusal can come only from the empty image list.
  fs::permissions(key, fs::perms::group_read, fs::perm_options::remove);

  t.boxes.clear();
  t.p.window.ImageManager()->OnClearList();
  varnu::test::PressButton(*status, "Start");
  ASSERT_EQ(t.boxes.boxes().size(), 2u);
  EXPECT_EQ(t.boxes.boxes()[0].text, "No images available");
  EXPECT_EQ(t.boxes.boxes()[1].text, "HandleAutoRun: BeginProcessing(...) [FAILED]");
  EXPECT_FALSE(status->Running());
  EXPECT_TRUE(t.p.window.IsWindow());
}

}  // namespace
