/*
 * Creates the real dialog from its template and checks it from outside, through the text and
 * rectangle of control 1255. One test covers the cut at a NUL, the other the resizing; each works
 * in its own ScopedDataDir.
 */
#include "foundation/ui/log_file_dlg.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/test_support.h"

namespace {

using namespace platform::ui;
using namespace std::string_literals;
using varnu::test::ScopedDataDir;

TEST(LogFileUiTest, ShowsTheBlockUpToItsFirstNul) {
  ScopedDataDir data;
  struct Case {
    std::string block, shown;
  };
  // The s suffix keeps the embedded NUL, so the last block is seven bytes long, of which three are
  // shown.
  for (const Case& c :
       {Case{""s, ""}, Case{"node 3 ready\nframe 1 done"s, "node 3 ready\nframe 1 done"},
        Case{"abc\0def"s, "abc"}}) {
    CLogFileDlg dlg(nullptr);
    ASSERT_TRUE(dlg.Create());
    // No value means nothing was shown yet; an empty block later gives an empty string instead.
    EXPECT_FALSE(dlg.Text().has_value());
    dlg.ShowText("earlier text");
    dlg.ShowText(c.block);
    EXPECT_EQ(dlg.Text(), c.shown);
    EXPECT_EQ(dlg.GetDlgItemText(1255), c.shown);
  }
}

TEST(LogFileUiTest, PaneGrowsWithTheWindowWhichKeepsItsInitialSize) {
  ScopedDataDir data;
  CLogFileDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(dlg.GetWindowText(), "Log File");
  dlg.ShowWindow(SW_SHOW);
  Rect pane0 = dlg.GetDlgItem(1255)->GetWindowRect();
  Rect w = dlg.GetWindowRect();
  dlg.MoveWindow(w.left, w.top, w.Width() + 120, w.Height() + 70);
  Rect pane = dlg.GetDlgItem(1255)->GetWindowRect();
  EXPECT_EQ(pane.left, pane0.left);
  EXPECT_EQ(pane.top, pane0.top);
  EXPECT_EQ(pane.Width(), pane0.Width() + 120);
  EXPECT_EQ(pane.Height(), pane0.Height() + 70);
  // w was measured before the growth, so this asks for 60 less than the initial size, and the
  // window must stop at that size.
  dlg.MoveWindow(w.left, w.top, w.Width() - 60, w.Height() - 60);
  EXPECT_EQ(dlg.GetWindowRect().Width(), w.Width());
  EXPECT_EQ(dlg.GetWindowRect().Height(), w.Height());
}

}  // namespace
