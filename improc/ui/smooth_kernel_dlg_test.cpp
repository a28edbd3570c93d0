#include "improc/ui/smooth_kernel_dlg.h"

#include <gtest/gtest.h>

#include "shell/skyloom_dlg.h"
#include "tests/test_support.h"

namespace {

using namespace platform::ui;

TEST(SmoothKernelUiTest, UpdateWithoutFramesSavesTheEditsReadAsWholeNumbers) {
  struct Case {
    const char* window;
    const char* passes;
    const char* percent;
    SmoothKernelSettings stored;
  } cases[] = {
      {"21", "2", "40", {true, 21, 2, 40}},
      {"abc", "", "7x", {true, 0, 0, 7}},  // text that is no number reads as 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    varnu::test::ScopedDataDir data;
    CSkyloomDlg main;
    CSmoothKernelDlg dlg(&main, nullptr, {true, 41, 3, 33}, nullptr);
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.GetWindowText(), "Calibration Kernel");
    dlg.SetDlgItemText(1324, c.window);
    dlg.SetDlgItemText(1238, c.passes);
    dlg.SetDlgItemText(1239, c.percent);
    dlg.SendCommand(1434);
    SmoothKernelSettings stored{false, -1, -1, -1};
    ASSERT_TRUE(LoadSmoothKernelSettings(stored));
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(dlg.Settings(), c.stored);
  }
}

TEST(SmoothKernelUiTest, OpensWithTheStoredSettingsOverTheViewersDefaults) {
  varnu::test::ScopedDataDir data;
  ASSERT_TRUE(SaveSmoothKernelSettings({false, 15, 4, 60}));
  CSkyloomDlg main;
  CSmoothKernelDlg dlg(&main, nullptr, {true, 41, 3, 33}, nullptr);
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(dlg.GetDlgItemText(1324), "15");
  EXPECT_EQ(dlg.GetDlgItemText(1238), "4");
  EXPECT_EQ(dlg.GetDlgItemText(1239), "60");
  EXPECT_EQ(dlg.IsDlgButtonChecked(1357), BST_UNCHECKED);
}

}  // namespace
