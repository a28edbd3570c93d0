/*
 * Checks, against a real node process, that a ping made while tracking runs reaches the log file
 * but not the log window. The same ping is made twice, first with the tracking flag set and then
 * without it. The file tells when a request has finished, and the window's own text tells whether
 * the line was shown.
 */
#include "cluster/ui/connection_log_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "cluster/node_process_fixture.h"
#include "cluster/ui/manage_worker_nodes_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/menu_choice.h"
#include "tests/test_support.h"
#include "tracker/worker_node_list.h"

namespace {

template <class Dlg>
Dlg* OpenWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = dynamic_cast<Dlg*>(platform::ui::CWnd::FromWidget(w)); d && d->IsWindow())
      return d;
  return nullptr;
}

std::size_t Count(const std::string& text, const std::string& line) {
  std::size_t n = 0;
  // The search resumes one character after a hit, so overlapping hits count too: "aa" is found
  // twice in "aaa".
  for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
  return n;
}

// While the tracker's slices work, the requests' lines go to the log file only; the window
// shows the lines of the others.
TEST(ConnectionLogUiTest, LinesDuringTrackingAreWrittenButNotShown) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  cluster_test::NodeProcess node(data.path(), 0);
  const int port = node.WaitForPort();
  ASSERT_NE(port, 0) << node.Output();
  // Saved before the window opens, and read again by the ping itself.
  ASSERT_TRUE(SaveWorkerNodeList({{"local", "127.0.0.1", 1.0, port}}));
  Program p;
  varnu::test::ChooseMenuItem(p.window, "&Network", "Manage worker nodes for cluster");
  CManageWorkerNodesDlg* manage = OpenWindow<CManageWorkerNodesDlg>();
  ASSERT_NE(manage, nullptr);
  const std::filesystem::path file = data.path() / "worker_node" / "log.txt";
  const std::string done = "Action completed for node 'local'";
  for (const bool tracking : {true, false}) {
    SCOPED_TRACE(tracking);
    // The file keeps the first pass's line, so each pass waits for one more than it found. The
    // status wait cannot pass on an old "Online", because a ping first resets the row to "---".
    const std::size_t before = Count(cluster_test::ReadText(file), done);
    p.main.trackingStarted = tracking;
    varnu::test::PressButton(*manage, "Ping Nodes");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Count(cluster_test::ReadText(file), done) == before + 1; }, 60000));
    // The reply is posted after the request's last line.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return manage->List().GetItemText(0, 5) == "Online"; }, 60000));
    CConnectionLogDlg* log = OpenWindow<CConnectionLogDlg>();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(Count(log->Text(), done), tracking ? 0u : 1u);
    p.main.trackingStarted = false;
  }
}

}  // namespace
