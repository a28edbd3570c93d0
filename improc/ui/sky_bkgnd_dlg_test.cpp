#include "improc/ui/sky_bkgnd_dlg.h"

#include <gtest/gtest.h>

#include <memory>

#include "shell/skyloom_dlg.h"
#include "tests/test_support.h"

namespace {

using namespace platform::ui;
using varnu::test::ScopedDataDir;

SkyBackgroundSettings Stored() {
  SkyBackgroundSettings s;
  EXPECT_TRUE(LoadSkyBackgroundSettings(s));
  return s;
}

TEST(SkyBkgndUiTest, EveryChangeIsStoredAtOnce) {
  ScopedDataDir data;
  CSkyloomDlg main;
  std::unique_ptr<CSkyBkgndDlg> slot;
  CSkyBkgndDlg* dlg = OpenSkyBkgnd(slot, &main, nullptr);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->GetWindowText(), "Sky Background");
  EXPECT_TRUE(dlg->IsWindowVisible());
  for (int id : {1336, 1646, 1205, 1150}) EXPECT_EQ(dlg->IsDlgButtonChecked(id), BST_CHECKED) << id;
  EXPECT_EQ(dlg->IsDlgButtonChecked(1204), BST_UNCHECKED);  // the whole ring by default
  struct Case {
    int command;
    SkyBackgroundSettings expected;
  };
  const Case cases[] = {
      {1336, {false, false, 0, true, 0}}, {1204, {false, true, 0, true, 0}},
      {1647, {false, true, 1, true, 0}},  {1205, {false, true, 1, false, 0}},
      {1466, {false, true, 1, false, 1}}, {1150, {false, true, 1, false, 0}},
      {1646, {false, true, 0, false, 0}}, {1205, {false, true, 0, true, 0}},
      {1204, {false, false, 0, true, 0}}, {1490, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    dlg->SendCommand(c.command);
    EXPECT_EQ(dlg->Settings(), c.expected);
    EXPECT_EQ(main.skyBackgroundSettings, c.expected);
    EXPECT_EQ(Stored(), c.expected);
  }
  dlg->SendCommand(1466);
  EXPECT_EQ(dlg->IsDlgButtonChecked(1466), BST_CHECKED);
  EXPECT_EQ(dlg->IsDlgButtonChecked(1150), BST_UNCHECKED);

  // A new window replaces the open one and shows the stored choice.
  CSkyBkgndDlg* second = OpenSkyBkgnd(slot, &main, nullptr);
  EXPECT_EQ(slot.get(), second);
  EXPECT_EQ(second->IsDlgButtonChecked(1466), BST_CHECKED);
  second->SendCommand(1002);
  EXPECT_FALSE(second->IsWindow());
}

TEST(SkyBkgndUiTest, UncheckingQuadrantsDisablesTheirChoiceButKeepsIt) {
  ScopedDataDir data;
  CSkyloomDlg main;
  CSkyBkgndDlg dlg(&main, nullptr);
  ASSERT_TRUE(dlg.Create());
  dlg.SendCommand(1647);
  for (bool quadrants : {true, false}) {
    SCOPED_TRACE(quadrants);
    dlg.SendCommand(1204);
    EXPECT_EQ(dlg.IsDlgButtonChecked(1204), quadrants ? BST_CHECKED : BST_UNCHECKED);
    EXPECT_EQ(dlg.GetDlgItem(1646)->IsWindowEnabled(), quadrants);
    EXPECT_EQ(dlg.GetDlgItem(1647)->IsWindowEnabled(), quadrants);
    EXPECT_EQ(dlg.IsDlgButtonChecked(1647), BST_CHECKED);
    EXPECT_EQ(Stored().useQuadrants, quadrants);
    EXPECT_EQ(Stored().quadrantChoice, 1);
  }
}

}  // namespace
