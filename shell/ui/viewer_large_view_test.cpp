// Another window asks the main window to lift the viewer's Large View while it is shown.

#include <gtest/gtest.h>

#include "shell/ui/test_program.h"
#include "tests/test_support.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

TEST(ViewerLargeViewUiTest, TheMainWindowSwitchesLargeViewOffAndRestoresIt) {
  varnu::test::ScopedDataDir data;
  Program program;
  CImgViewerDlg* viewer = program.window.OpenImageViewer();
  ASSERT_NE(viewer, nullptr);
  for (bool large : {true, false}) {
    SCOPED_TRACE(large);
    viewer->SetLargeView(large);
    const int width = viewer->GetWindowRect().Width();
    program.window.SendMessage(MSG_VIEWER_HOLD_LARGE_VIEW, 1);
    EXPECT_EQ(viewer->settings.largeView, 0);
    if (large) EXPECT_LT(viewer->GetWindowRect().Width(), width);
    program.window.SendMessage(MSG_VIEWER_HOLD_LARGE_VIEW, 2);
    EXPECT_EQ(viewer->settings.largeView, large ? 1 : 0);
    EXPECT_EQ(viewer->GetWindowRect().Width(), width);
  }
}

}  // namespace
