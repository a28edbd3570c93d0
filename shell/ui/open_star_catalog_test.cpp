// The main menu's "Star Catalog": the settings window, replaced on reopening.

#include <gtest/gtest.h>

#include <algorithm>

#include "astrometry/ui/star_catalog_settings_dlg.h"
#include "platform/ui/menu.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"

namespace {

using namespace platform::ui;

TEST(OpenStarCatalogUiTest, StarCatalogOpensOneWindowReplacedOnReopening) {
  varnu::test::ScopedDataDir data;
  Program p;
  EXPECT_TRUE(p.window.GetMenu()->IsMenuItemEnabled(32864));
  p.window.SendCommand(32864);
  CSettingsStarCatalogDlg* first = p.window.StarCatalogSettings();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsWindowVisible());
  first->Tab().Page(0)->SendCommand(1206);  // online off, in the window's copy only
  p.window.SendCommand(32864);
  CSettingsStarCatalogDlg* second = p.window.StarCatalogSettings();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->Settings().online);
  EXPECT_EQ(std::count_if(p.main.OpenDialogList.begin(), p.main.OpenDialogList.end(),
                          [](CMyDialog* w) { return w->GetTemplateId() == 582; }),
            1);
  second->SendCommand(1002);
  EXPECT_FALSE(second->IsWindow());
  StarCatalogSettings stored;
  EXPECT_TRUE(LoadStarCatalogSettings(stored));
  EXPECT_TRUE(stored.online);
}

}  // namespace
