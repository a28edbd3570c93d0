#include "tracker/ui/tracker_meta_data_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "shell/command_line.h"
#include "shell/skyloom_dlg.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"

namespace {

using varnu::test::ScopedDataDir;

TEST(TrackerMetaDataUiTest, TwoColumnsThatGrowWithTheWindow) {
  ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(kTrackerMetaDataTemplate);
  CSkyloomDlg main(shell::CommandLine({"varnu"}));
  CTrackerMetaDataDlg dlg(main, nullptr);
  ASSERT_TRUE(dlg.Create());
  dlg.ShowWindow(platform::ui::SW_SHOW);
  EXPECT_EQ(dlg.GetWindowText(), "Track File Information");
  CMyListCtrlReg& list = dlg.List();
  ASSERT_EQ(list.GetColumnCount(), 2);
  EXPECT_EQ(list.GetColumnWidth(0), 150);
  EXPECT_EQ(list.GetColumnWidth(1), 150);
  ASSERT_EQ(list.GetItemCount(), 1);  // no track list yet
  EXPECT_EQ(list.GetItemText(0, 0), "Has metadata");
  EXPECT_EQ(list.GetItemText(0, 1), "False");

  const platform::ui::Rect before = list.GetWindowRect();
  const platform::ui::Rect frame = dlg.GetWindowRect();
  dlg.MoveWindow(frame.left, frame.top, frame.Width() + 120, frame.Height() + 80);
  QApplication::processEvents();
  const platform::ui::Rect after = list.GetWindowRect();
  EXPECT_EQ(after.Width() - before.Width(), 120);
  EXPECT_EQ(after.Height() - before.Height(), 80);
}

}  // namespace
