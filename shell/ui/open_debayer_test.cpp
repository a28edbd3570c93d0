// The main menu's "Debayer Images".

#include <gtest/gtest.h>

#include <algorithm>

#include "improc/ui/debayer_dlg.h"
#include "platform/ui/menu.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"

namespace {

TEST(OpenDebayerUiTest, DebayerImagesOpensOneWindowReplacedOnReopening) {
  varnu::test::ScopedDataDir data;
  Program p;
  EXPECT_TRUE(p.window.GetMenu()->IsMenuItemEnabled(33466));
  p.window.SendCommand(33466);
  CDebayerDlg* first = p.window.Debayer();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_EQ(first->GetPlacementVersion(), 0x20000);
  first->SendCommand(1205);
  p.window.SendCommand(33466);
  ASSERT_NE(p.window.Debayer(), nullptr);
  EXPECT_TRUE(p.window.Debayer()->PerObservatory());
  EXPECT_EQ(std::count_if(p.main.OpenDialogList.begin(), p.main.OpenDialogList.end(),
                          [](CMyDialog* w) { return w->GetTemplateId() == 761; }),
            1);
}

}  // namespace
