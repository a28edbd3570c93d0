/*
 * Works the allocation window through its buttons and checks what its lists show, what OK saves
 * and what Cancel leaves alone. The window is modal, so its steps run in a callback queued before
 * the menu item is chosen; their results are checked after it returns.
 */
#include "cluster/ui/config_cluster_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "shell/ui/test_program.h"
#include "tests/menu_choice.h"
#include "tests/modal_answer.h"
#include "tests/test_support.h"

namespace {

std::vector<std::string> Names(CMyListCtrlReg& list) {
  std::vector<std::string> names;
  for (int row = 0; row < list.GetItemCount(); ++row) names.push_back(list.GetItemText(row, 0));
  return names;
}

TEST(ConfigClusterUiTest, MachinesMoveBetweenTheListsAndOkKeepsTheUnallocatedOnes) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  ASSERT_TRUE(SaveWorkerNodeList({{"a", "127.0.0.1", 1.0, 4500}, {"b", "127.0.0.1", 3.0, 4501}}));
  // "gone" is in no worker list, so it must show up in neither list and be missing from the file
  // after OK.
  ASSERT_TRUE(SaveDeallocated({{"b", "REMOTE"}, {"gone", "REMOTE"}}, DeallocatedPath()));
  Program p;
  std::vector<std::string> unallocated, allocated;
  varnu::test::ModalAnswers answers;
  answers.Next<CConfigClusterDlg>([&](CConfigClusterDlg& d) {
    EXPECT_EQ(d.GetWindowText(), "Configure Cluster");
    EXPECT_EQ(Names(d.Unallocated()), (std::vector<std::string>{"b"}));
    EXPECT_EQ(Names(d.Allocated()), (std::vector<std::string>{"Local machine", "a"}));
    // Row 0 is taken twice: first "Local machine", then "a", which has moved up. The unallocated
    // list then reads b, Local machine, a, so row 2 below is "a".
    d.Allocated().SelectRow(0);
    varnu::test::PressButton(d, "Deallocate Selected");
    d.Allocated().SelectRow(0);
    varnu::test::PressButton(d, "Deallocate Selected");
    varnu::test::PressButton(d, "OK");  // nothing left allocated: refused, still open
    EXPECT_TRUE(d.IsModal());
    d.Unallocated().SelectRow(2);
    varnu::test::PressButton(d, "Allocate Selected");
    unallocated = Names(d.Unallocated());
    allocated = Names(d.Allocated());
    varnu::test::PressModalButton(d, "OK");
  });
  varnu::test::ChooseMenuItem(p.window, "&Network", "Manage cluster allocation");
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "At least one node must be allocated to process the dataset");
  EXPECT_EQ(unallocated, (std::vector<std::string>{"b", "Local machine"}));
  EXPECT_EQ(allocated, (std::vector<std::string>{"a"}));
  const auto saved = LoadDeallocated(DeallocatedPath());
  EXPECT_EQ(saved, (std::vector<ClusterEntryName>{{"b", "REMOTE"}, {"Local machine", "LOCAL"}}));
  // The saved choice also works on the run's side: this machine and "b" are left out and "a"
  // remains.
  const auto members = ClusterMembers({{"a", "h", 1.0, 1}, {"b", "h", 3.0, 2}}, saved);
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(members[0].name, "a");

  // Moves "b" across and then cancels, so the file would differ if Cancel saved.
  answers.Next<CConfigClusterDlg>([&](CConfigClusterDlg& d) {
    d.Unallocated().SelectRow(0);
    varnu::test::PressButton(d, "Allocate Selected");
    varnu::test::PressModalButton(d, "Cancel");
  });
  varnu::test::ChooseMenuItem(p.window, "&Network", "Manage cluster allocation");
  EXPECT_EQ(LoadDeallocated(DeallocatedPath()), saved);  // Cancel keeps the file
}

}  // namespace

#include "tests/template_checks.h"

namespace {

// Among these, 238 is the allocation window, 240 the cluster status, 349 the local configuration
// and 351 its command syntax.
TEST(ClusterTemplatesUiTest, EveryLabelOfTheClusterWindowsFitsItsControl) {
  for (int id : {224, 228, 230, 232, 238, 240, 349, 351}) varnu::test::ExpectTemplateTextsFit(id);
}

}  // namespace
