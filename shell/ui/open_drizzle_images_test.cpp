// The main menu's "Drizzle Images" and express mode's "Settings..." of its drizzle step.

#include <gtest/gtest.h>

#include <algorithm>

#include "improc/ui/drizzle_dlg.h"
#include "platform/ui/menu.h"
#include "review/ui/express_mode_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"

namespace {

using namespace platform::ui;

constexpr int kDrizzleCommand = 33867;
constexpr int kTemplate = 770;

int OpenDrizzleWindows(const Program& p) {
  return static_cast<int>(
      std::count_if(p.main.OpenDialogList.begin(), p.main.OpenDialogList.end(),
                    [](CMyDialog* w) { return w->GetTemplateId() == kTemplate; }));
}

TEST(OpenDrizzleImagesUiTest, MenuOpensOneWindowReplacedOnReopening) {
  varnu::test::ScopedDataDir data;
  Program p;
  EXPECT_TRUE(p.window.GetMenu()->IsMenuItemEnabled(kDrizzleCommand));
  p.window.SendCommand(kDrizzleCommand);
  CDrizzleDlg* first = p.window.DrizzleImages();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_EQ(first->GetPlacementVersion(), 0x20004);
  p.window.SendCommand(kDrizzleCommand);
  ASSERT_NE(p.window.DrizzleImages(), nullptr);
  EXPECT_EQ(OpenDrizzleWindows(p), 1);
}

// Settings only: OK with images loaded saves and closes without a run.
TEST(OpenDrizzleImagesUiTest, ExpressSettingsButtonOpensTheWindowForSettingsOnly) {
  varnu::test::ScopedDataDir data;
  Program p;
  CExpressModeDlg* express = p.window.OpenExpressMode(true);
  ASSERT_TRUE(express->GetDlgItem(1016)->IsWindowEnabled());
  express->SendCommand(1016);
  CDrizzleDlg* window = p.window.DrizzleImages();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsWindowVisible());
  window->SendCommand(1002);
  EXPECT_FALSE(window->IsWindowVisible());
  EXPECT_TRUE(varnu::test::ReadFileBytes(data.path() / "settings_drizzle.dat").size() == 84);
  EXPECT_EQ(p.main.runMode, 0);
}

}  // namespace
