/*
 * Drives the node window from the menu through refused entries, a good one, a duplicate, a ping
 * and both delete buttons. Dialogs are answered by prepared handlers and message boxes are
 * recorded, so the test can run unattended and compare their texts. The steps build on each other:
 * the node added in the middle is the one that is refused as a duplicate, pinged and at last
 * deleted. A real node process answers the ping, so the waits allow up to a minute.
 */
#include "cluster/ui/manage_worker_nodes_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "cluster/node_process_fixture.h"
#include "cluster/ui/add_worker_node_dlg.h"
#include "cluster/ui/connection_log_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/menu_choice.h"
#include "tests/modal_answer.h"
#include "tests/test_support.h"

namespace {

CManageWorkerNodesDlg* OpenWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = dynamic_cast<CManageWorkerNodesDlg*>(platform::ui::CWnd::FromWidget(w));
        d && d->IsWindow())
      return d;
  return nullptr;
}

// The add dialog answered with these texts and OK (pressed again once a refusal closes it).
void Add(CManageWorkerNodesDlg& window, const std::vector<std::string>& fields, bool giveUp) {
  varnu::test::ModalAnswers answers;
  answers.Next<CAddWorkerNodeDlg>([&](CAddWorkerNodeDlg& add) {
    // The edit fields in the order of the callers' texts: name, hostname, port, coefficient.
    const int ids[] = {1247, 1180, 1248, 1249};
    for (int i = 0; i < 4; ++i) add.SetDlgItemText(ids[i], fields[static_cast<std::size_t>(i)]);
    varnu::test::PressButton(add, "OK");
    // A refused dialog is still running its modal loop, and Cancel ends it so that the press of
    // "Add..." can return.
    if (giveUp && add.IsModal()) varnu::test::PressModalButton(add, "Cancel");
  });
  // The answer has to be queued before this press, because the press itself opens the modal
  // dialog.
  varnu::test::PressButton(window, "Add...");
}

TEST(ManageWorkerNodesUiTest, NodesAreAddedCheckedPingedAndDeletedFromTheNetworkMenu) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  // Yes is needed for "Delete All" at the end, which asks before it clears the list.
  boxes.AnswerWith(platform::IDYES);
  Program p;
  varnu::test::ChooseMenuItem(p.window, "&Network", "Manage worker nodes for cluster");
  CManageWorkerNodesDlg* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetWindowText(), "Cluster Configuration");

  struct Refusal {
    std::vector<std::string> fields;
    // Each entry has one bad field and good values in the others, so the message can only come
    // from that field. The port case is one above the limit: 65536 against 65535.
    const char* text;
  } refusals[] = {
      {{"", "h", "4500", "1"}, "Please specify a node name"},
      {{"n", "", "4500", "1"}, "Please specify a node hostname"},
      {{"n", "h", "65536", "1"}, "Port number must be between 1 and 65535"},
      {{"n", "h", "4500", "0"}, "Please specify a node coefficient"},
  };
  for (const Refusal& r : refusals) {
    boxes.clear();
    Add(*window, r.fields, true);
    ASSERT_EQ(boxes.boxes().size(), 1u) << r.text;
    EXPECT_EQ(boxes.boxes()[0].text, r.text);
    EXPECT_EQ(boxes.boxes()[0].caption, "Error");
  }
  // None of the four refusals may have left a row behind.
  EXPECT_EQ(window->List().GetItemCount(), 0);

  cluster_test::NodeProcess node(data.path(), 0);
  const int port = node.WaitForPort();
  ASSERT_NE(port, 0);
  Add(*window, {"local", "127.0.0.1", std::to_string(port), "0.01"}, false);
  ASSERT_EQ(window->List().GetItemCount(), 1);
  // The coefficient is shown with three decimals, so the entered 0.01 reads "0.010".
  EXPECT_EQ(window->List().GetItemText(0, 1), "0.010");
  boxes.clear();
  // Host, port and coefficient differ from the first node. The name alone causes the refusal.
  Add(*window, {"local", "127.0.0.2", "4600", "2"}, false);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "A node with that name already exists");
  EXPECT_EQ(window->List().GetItemCount(), 1);
  std::vector<WorkerNode> saved;
  // Read from the file and not from the window, to show that the good entry was saved and the
  // refused one was not.
  ASSERT_TRUE(LoadWorkerNodeList(saved));
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(LoadAddWorkerNodeConf()->hostname, "127.0.0.2");  // the refused entry is remembered

  EXPECT_EQ(window->List().GetItemText(0, 5), "---");
  varnu::test::PressButton(*window, "Ping Nodes");
  // The reply is handled as a posted message, so the event loop has to run before the row can
  // change. qWaitFor does that.
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->List().GetItemText(0, 5) == "Online"; }, 60000));
  EXPECT_EQ(window->List().GetItemText(0, 6), "-2");
  EXPECT_EQ(window->List().GetItemText(0, 7), "CPU Mode");
  EXPECT_EQ(window->List().GetItemText(0, 9), "Varnu v1.0.0");
  // Every step went to the controller's log file and to the Connection Log window.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        const std::string log = cluster_test::ReadText(data.path() / "worker_node" / "log.txt");
        return log.find("Action completed for node 'local'") != std::string::npos;
      },
      60000));
  const std::string file = cluster_test::ReadText(data.path() / "worker_node" / "log.txt");
  // The "]: " in front is the end of the line's stamp, and "\r\n" shows that the line was closed
  // in the file.
  EXPECT_NE(file.find("]: Connected to node 'local'\r\n"), std::string::npos) << file;
  CConnectionLogDlg* log = nullptr;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        // Looked up again on each try, because the window may not exist yet and its text grows as
        // posted lines are handled.
        for (QWidget* w : QApplication::topLevelWidgets())
          if (auto* d = dynamic_cast<CConnectionLogDlg*>(platform::ui::CWnd::FromWidget(w)))
            log = d;
        return log && log->Text().find("Action completed for node 'local'") != std::string::npos;
      },
      60000));
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(log->GetWindowText(), "Connection Log");
  EXPECT_NE(log->Text().find("Attempting to connect to node 'local'"), std::string::npos);

  boxes.clear();
  // No row has been selected in this test, so Delete must complain and ask nothing.
  varnu::test::PressButton(*window, "Delete");
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "No nodes selected for deletion");
  varnu::test::PressButton(*window, "Delete All");
  EXPECT_EQ(boxes.boxes().back().text, "Are you sure you wish to delete all worker nodes?");
  EXPECT_EQ(window->List().GetItemCount(), 0);
  // The file must be emptied as well, or the node would be back when the window is next opened.
  ASSERT_TRUE(LoadWorkerNodeList(saved));
  EXPECT_TRUE(saved.empty());
}

}  // namespace
