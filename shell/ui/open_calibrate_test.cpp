// The main menu's "Calibrate Images".

#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <filesystem>

#include "foundation/ui/progress_dlg.h"
#include "imagemodel/img_dir_settings.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "improc/calibration_test_files.h"
#include "improc/ui/calibrate_dlg.h"
#include "improc/ui/line_fixer_dlg.h"
#include "improc/ui/resize_images_dlg.h"
#include "platform/ui/menu.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"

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

namespace {

namespace fs = std::filesystem;

std::string LogText(const Program& p) {
  return p.window.ProgressLog() ? p.window.ProgressLog()->Log().GetWindowText() : std::string();
}

std::vector<std::string> ManagerPaths(Program& p) {
  std::vector<std::string> paths;
  for (const auto& entry : p.window.ImageManager()->entries()) paths.push_back(entry->path);
  return paths;
}

// OK of the Image Calibration window on three lights: the log names the output folder and the
// frame count; with auto load the image manager then holds the calibrated frames, without it
// the log says how to get them there.
TEST(OpenCalibrateUiTest, CalibrationFromItsWindowSaysWhereTheFramesWentAndLoadsThem) {
  for (const bool autoLoad : {true, false}) {
    SCOPED_TRACE(autoLoad ? "auto load" : "no auto load");
    varnu::test::ScopedDataDir data;
    varnu::test::TempDir dir;
    varnu::test::MessageBoxRecorder boxes;
    ImgDirSettings dirs;
    dirs.autoLoad = autoLoad;
    ASSERT_TRUE(SaveImgDirSettings(dirs));
    const std::string lights = dir.str() + "/lights", output = lights + "_c";
    fs::create_directories(lights);
    std::vector<std::string> inputs, expected;
    for (int i = 0; i < 3; ++i) {
      caltest::FitsSpec spec = caltest::Light(1000 + i);
      spec.cards.back() = "DATE-OBS='2024-03-01T20:0" + std::to_string(i) + ":00'";
      const std::string name = "l" + std::to_string(i) + ".fit";
      inputs.push_back(caltest::WriteFits(lights + "/" + name, spec));
      expected.push_back(output + "/" + name);
    }
    Program p;
    CImageManagerDlg* manager = p.window.ImageManager();
    ASSERT_TRUE(manager->AddFiles({}, 1, inputs, false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->IsAdding(); }, 60000));
    ASSERT_EQ(ManagerPaths(p), inputs);

    p.window.SendCommand(33711);
    p.window.Calibrate()->SendCommand(IDOK);
    const std::string saved = "Save complete: 3 calibrated frame(s) in '" + output + "'.";
    ASSERT_TRUE(QTest::qWaitFor([&] { return LogText(p).find(saved) != std::string::npos; }, 60000))
        << LogText(p);
    p.main.JoinRunThreads();
    for (const std::string& path : expected) EXPECT_TRUE(fs::is_regular_file(path)) << path;
    if (autoLoad) {
      EXPECT_TRUE(QTest::qWaitFor(
          [&] { return !manager->IsAdding() && ManagerPaths(p) == expected; }, 60000));
      EXPECT_EQ(manager->GetDlgItemText(1623), "Image Count: 3");
      EXPECT_EQ(LogText(p).find("Auto load output files"), std::string::npos);
      varnu::test::SaveWindowShot(*manager->GetWidget(), "image_manager_after_calibration");
    } else {
      EXPECT_TRUE(ManagerPaths(p).empty());
      EXPECT_NE(LogText(p).find("Auto load output files into Image Manager"), std::string::npos)
          << LogText(p);
      EXPECT_NE(LogText(p).find("Add Images"), std::string::npos);
      varnu::test::SaveWindowShot(*p.window.ProgressLog()->GetWidget(),
                                  "progress_log_calibration_without_auto_load");
    }
    for (const auto& box : boxes.boxes()) ADD_FAILURE() << box.caption << ": " << box.text;
  }
}

}  // namespace
