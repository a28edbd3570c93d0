// The main menu's "Calibrate Images".

#include <gtest/gtest.h>

#include <algorithm>

#include "improc/ui/calibrate_dlg.h"
#include "platform/ui/menu.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"

namespace {

using namespace platform::ui;

TEST(OpenCalibrateUiTest, CalibrateImagesOpensOneWindowReplacedOnReopening) {
  varnu::test::ScopedDataDir data;
  Program p;
  EXPECT_TRUE(p.window.GetMenu()->IsMenuItemEnabled(33711));
  p.window.SendCommand(33711);
  CCalibrateDlg* first = p.window.Calibrate();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_EQ(first->GetPlacementVersion(), 0x20008);
  first->SendCommand(1205);
  p.window.SendCommand(33711);
  ASSERT_NE(p.window.Calibrate(), nullptr);
  EXPECT_TRUE(p.window.Calibrate()->PerObservatory());
  EXPECT_EQ(std::count_if(p.main.OpenDialogList.begin(), p.main.OpenDialogList.end(),
                          [](CMyDialog* w) { return w->GetTemplateId() == 329; }),
            1);
  p.window.Calibrate()->SendCommand(1912);  // the Line Fix window is not built yet
  EXPECT_TRUE(p.window.Calibrate()->IsWindowVisible());
}

}  // namespace
