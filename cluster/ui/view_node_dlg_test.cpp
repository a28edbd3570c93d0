/*
 * Walks through a node's worker folder as a user would: open it from the node list, enter a
 * folder, delete a file, go back up and read the node's log. The node is a real process working in
 * the test's data folder, so a deletion can be checked on disk as well as in the rows. Each step
 * that asks the node something is followed by a wait for the rows or text it should bring, because
 * replies arrive as posted messages.
 */
#include "cluster/ui/view_node_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "cluster/node_process_fixture.h"
#include "cluster/ui/manage_worker_nodes_dlg.h"
#include "foundation/ui/log_file_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/menu_choice.h"
#include "tests/test_support.h"
#include "tracker/worker_node_list.h"

namespace {

namespace fs = std::filesystem;

CManageWorkerNodesDlg* ManageWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = dynamic_cast<CManageWorkerNodesDlg*>(platform::ui::CWnd::FromWidget(w));
        d && d->IsWindow())
      return d;
  return nullptr;
}

// "name|type|size" of each row, the first row then the others in name order.
std::vector<std::string> Rows(CViewNodeDlg& view) {
  std::vector<std::string> rows;
  for (int r = 0; r < view.List().GetItemCount(); ++r)
    rows.push_back(view.List().GetItemText(r, 0) + "|" + view.List().GetItemText(r, 1) + "|" +
                   view.List().GetItemText(r, 2));
  // Sorted so that the comparison does not depend on the order in which the node lists its files.
  // The ".." row stays in front, and the check for empty keeps begin() + 1 within the vector.
  if (!rows.empty()) std::sort(rows.begin() + 1, rows.end());
  return rows;
}

int RowNamed(CViewNodeDlg& view, const std::string& name) {
  for (int r = 0; r < view.List().GetItemCount(); ++r)
    if (view.List().GetItemText(r, 0) == name) return r;
  // No row can have this index, so tests use it both to wait for a name and to show that one is
  // gone.
  return -1;
}

// Returns void because the ASSERT macros leave the function with a plain return. A row of -1 has
// no item and fails the second check.
void DoubleClickRow(CViewNodeDlg& view, int row) {
  auto* tree = qobject_cast<QTreeWidget*>(view.List().GetWidget());
  ASSERT_NE(tree, nullptr);
  QTreeWidgetItem* item = tree->topLevelItem(row);
  ASSERT_NE(item, nullptr);
  const QPoint at = tree->visualItemRect(item).center();
  // The events go to the viewport, where Qt's item views take their mouse input and to which
  // visualItemRect refers. The single click selects the row first, since the dialog's handler
  // works on the selected row.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
}

TEST(ViewNodeUiTest, ANodesFolderIsBrowsedItsFilesDeletedAndItsLogShown) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  boxes.AnswerWith(platform::IDYES);
  const fs::path dataset = data.path() / "worker_node" / "ds_20240301_200000";
  fs::create_directories(dataset);
  for (const char* name : {"img000.fits", "img001.fits"})
    std::ofstream(dataset / name) << std::string(2880, ' ');
  cluster_test::NodeProcess node(data.path(), 0);
  const int port = node.WaitForPort();
  ASSERT_NE(port, 0) << node.Output();
  // Saved before the program starts, because the node window loads its rows from this file and
  // View reads the selected one from it again.
  ASSERT_TRUE(SaveWorkerNodeList({{"local", "127.0.0.1", 1.0, port}}));

  Program p;
  varnu::test::ChooseMenuItem(p.window, "&Network", "Manage worker nodes for cluster");
  CManageWorkerNodesDlg* manage = ManageWindow();
  ASSERT_NE(manage, nullptr);
  manage->List().SelectRow(0);
  varnu::test::PressButton(*manage, "View Selected Node...");
  CViewNodeDlg* view = nullptr;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        // Fetched again on each try: the view window is created or shown by the main window only
        // when the listing arrives.
        view = p.window.ViewNode();
        return view && view->IsWindow() && RowNamed(*view, "ds_20240301_200000") >= 0;
      },
      60000));
  EXPECT_EQ(view->GetWindowText(), "View Node");
  EXPECT_EQ(view->List().GetItemText(RowNamed(*view, "node_00000"), 1), "Folder");
  // Go Back is disabled and the ".." row is missing, since this is the worker folder itself.
  EXPECT_FALSE(view->GetDlgItem(1252)->IsWindowEnabled());
  EXPECT_EQ(RowNamed(*view, ".."), -1);

  DoubleClickRow(*view, RowNamed(*view, "ds_20240301_200000"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return RowNamed(*view, "img000.fits") >= 0; }, 60000));
  EXPECT_EQ(Rows(*view), (std::vector<std::string>{"..|Folder|---", "img000.fits|File|2.8 KB",
                                                   "img001.fits|File|2.8 KB"}));
  EXPECT_TRUE(view->GetDlgItem(1252)->IsWindowEnabled());

  // Filling in the new listing removed the old rows and left nothing selected, so the first press
  // must only complain.
  varnu::test::PressButton(*view, "Delete");
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "No item selected for deletion");
  view->List().SelectRow(RowNamed(*view, "img000.fits"));
  varnu::test::PressButton(*view, "Delete");
  // The second box is the question, answered with Yes by the recorder. A third box would mean that
  // the request had failed.
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[1].text, "Are you sure you wish to delete 'img000.fits'?");
  // The folder is listed again without the file.
  ASSERT_TRUE(QTest::qWaitFor([&] { return RowNamed(*view, "img000.fits") < 0; }, 60000));
  EXPECT_EQ(Rows(*view), (std::vector<std::string>{"..|Folder|---", "img001.fits|File|2.8 KB"}));
  // The file is gone from the node's folder itself, and its neighbour is untouched.
  EXPECT_FALSE(fs::exists(dataset / "img000.fits"));
  EXPECT_TRUE(fs::exists(dataset / "img001.fits"));

  // The ".." row asks for the worker folder again, which is recognised by its node_00000 entry.
  DoubleClickRow(*view, RowNamed(*view, ".."));
  ASSERT_TRUE(QTest::qWaitFor([&] { return RowNamed(*view, "node_00000") >= 0; }, 60000));
  EXPECT_FALSE(view->GetDlgItem(1252)->IsWindowEnabled());

  varnu::test::PressButton(*view, "View log...");
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        // The log window appears only once the reply has come, so both the window and its text may
        // still be null. The line looked for was caused by the deletion above.
        const CLogFileDlg* log = p.window.LogWindow();
        return log && log->Text() &&
               log->Text()->find("Received ACTION_FILE_DELETE request") != std::string::npos;
      },
      60000));
  EXPECT_EQ(p.window.LogWindow()->GetWindowText(), "Log File");
}

}  // namespace
