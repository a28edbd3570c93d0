// The automatic-run window as the main window holds it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/ui/menu.h"
#include "review/ui/auto_run_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"
#include "tracker/auto_run_settings.h"

namespace {

using namespace platform::ui;

bool Listed(Program& p) {
  p.window.BuildWindowList();
  return std::ranges::any_of(p.main.windowList, [](const WindowListEntry& e) {
    return e.title == "Automatic Runtime Settings";
  });
}

TEST(MainWindowAutoRunUiTest, AutoRunShowsTheSavedSettingsAndListsTheWindow) {
  varnu::test::ScopedDataDir data;
  AutoRunSettings saved;
  saved.tracksToVerify = 77;
  ASSERT_TRUE(SaveAutoRunSettings(saved));
  Program p;
  ASSERT_TRUE(p.window.GetMenu()->IsMenuItemEnabled(32938));

  CAutoRunDlg* hidden = p.window.AutoRun();
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->IsWindowVisible());
  EXPECT_FALSE(Listed(p));

  p.window.SendCommand(32938);
  CAutoRunDlg* shown = p.window.AutoRun();
  EXPECT_EQ(shown, hidden);  // one window for the program's life
  EXPECT_TRUE(shown->IsWindowVisible());
  EXPECT_EQ(shown->GetDlgItemText(1180), "77");
  EXPECT_TRUE(Listed(p));

  shown->SendCommand(1002);
  EXPECT_FALSE(shown->IsWindowVisible());
  EXPECT_TRUE(shown->IsWindow());
  p.window.SendCommand(32938);
  EXPECT_TRUE(p.window.AutoRun()->IsWindowVisible());
}

}  // namespace
