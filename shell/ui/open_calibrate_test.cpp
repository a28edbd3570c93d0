// The main menu's "Calibrate Images".

#include <gtest/gtest.h>

#include <algorithm>

#include "improc/ui/calibrate_dlg.h"
#include "improc/ui/line_fixer_dlg.h"
#include "improc/ui/resize_images_dlg.h"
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
  p.window.Calibrate()->SendCommand(1912);
  EXPECT_TRUE(p.window.Calibrate()->IsWindowVisible());
  ASSERT_NE(p.window.LineFixer(), nullptr);
  EXPECT_TRUE(p.window.LineFixer()->IsWindowVisible());
  EXPECT_EQ(p.window.LineFixer()->GetPlacementVersion(), 0x20000);
}

TEST(OpenCalibrateUiTest, ResizeImagesOpensOneWindow) {
  varnu::test::ScopedDataDir data;
  Program p;
  EXPECT_TRUE(p.window.GetMenu()->IsMenuItemEnabled(33226));
  p.window.SendCommand(33226);
  p.window.SendCommand(33226);
  ASSERT_NE(p.window.ResizeImages(), nullptr);
  EXPECT_TRUE(p.window.ResizeImages()->IsWindowVisible());
  EXPECT_EQ(p.window.ResizeImages()->GetPlacementVersion(), 0x20003);
  EXPECT_EQ(std::count_if(p.main.OpenDialogList.begin(), p.main.OpenDialogList.end(),
                          [](CMyDialog* w) { return w->GetTemplateId() == 545; }),
            1);
  p.window.OpenResizeImages(false);
  EXPECT_EQ(p.window.ResizeImages(), nullptr);
}

}  // namespace

namespace {

TEST(OpenCalibrateUiTest, StartingACalibrationRunClosesBothWindows) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  Program p;
  p.window.SendCommand(33711);
  p.window.SendCommand(33226);
  ASSERT_TRUE(p.window.Calibrate()->IsWindow());
  ASSERT_TRUE(p.window.ResizeImages()->IsWindow());
  p.main.StartCalibration(2);
  p.main.JoinRunThreads();
  EXPECT_EQ(p.main.runMode, 11);
  EXPECT_EQ(p.main.calibrationMode, 2);
  EXPECT_FALSE(p.window.Calibrate()->IsWindow());
  EXPECT_FALSE(p.window.ResizeImages()->IsWindow());
  p.window.SendCommand(33711);  // opens again after the run
  EXPECT_TRUE(p.window.Calibrate()->IsWindowVisible());
}

}  // namespace
