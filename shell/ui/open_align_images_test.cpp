// The main menu's "Align Images" and the message that starts an alignment.

#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <string>

#include "astrometry/align_settings.h"
#include "astrometry/ui/align_images_dlg.h"
#include "foundation/ui/progress_dlg.h"
#include "platform/ui/menu.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"

namespace {

using namespace platform::ui;

TEST(OpenAlignImagesUiTest, AlignImagesOpensOneWindowReplacedOnReopening) {
  varnu::test::ScopedDataDir data;
  Program p;
  EXPECT_TRUE(p.window.GetMenu()->IsMenuItemEnabled(32804));
  p.window.SendCommand(32804);
  CAlignImagesDlg* first = p.window.AlignImages();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_EQ(first->GetPlacementVersion(), 0x20005);
  first->SendCommand(1867);
  p.window.SendCommand(32804);
  ASSERT_NE(p.window.AlignImages(), nullptr);
  EXPECT_TRUE(p.window.AlignImages()->PerObservatory());
  EXPECT_EQ(std::count_if(p.main.OpenDialogList.begin(), p.main.OpenDialogList.end(),
                          [](CMyDialog* w) { return w->GetTemplateId() == 242; }),
            1);
}

TEST(OpenAlignImagesUiTest, StartMessageLoadsTheSettingsAndStartsTheRun) {
  struct Case {
    bool saved;
    const char* line;
    int runMode;
  };
  for (const Case& c : {Case{false, "Failed to load alignment settings", 0},
                        Case{true, "Starting alignment...", 12}}) {
    SCOPED_TRACE(c.line);
    varnu::test::ScopedDataDir data;
    varnu::test::MessageBoxRecorder boxes;
    if (c.saved) {
      ASSERT_TRUE(SaveAlignSettings(false, AlignSettings{}));
    }
    Program p;
    p.window.SendMessage(32854);
    p.main.JoinRunThreads();
    EXPECT_EQ(p.main.runMode, c.runMode);
    ASSERT_NE(p.window.ProgressLog(), nullptr);
    EXPECT_NE(p.window.ProgressLog()->Log().GetWindowText().find(c.line), std::string::npos);
  }
}

}  // namespace
