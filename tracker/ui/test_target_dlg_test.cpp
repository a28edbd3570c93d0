#include "tracker/ui/test_target_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shell/skyloom_dlg.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"

namespace {

using namespace platform::ui;
using varnu::test::MessageBoxRecorder;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;

struct Window {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  CSkyloomDlg main;
  FakeImageSet set;
  CTestTargetDlg dlg;

  explicit Window(bool settingsOnly = false) : dlg(&main, settingsOnly) {
    main.imageSet = &set;
    EXPECT_TRUE(dlg.Create());
    dlg.ShowWindow(SW_SHOW);
  }
  std::filesystem::path SettingsFile() const { return data.path() / "test_target_conf.dat"; }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& b : boxes.boxes()) texts.push_back(b.caption + ": " + b.text);
    return texts;
  }
};

TEST(TestTargetSettingsUiTest, TextsFitTheirControls) {
  ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(536);
}

TEST(TestTargetSettingsUiTest, DefaultsAreShownInTheirFormats) {
  Window w;
  const std::pair<int, const char*> shown[] = {
      {1571, "0.500"}, {1325, "220.00"}, {1326, "100"},  {1327, "100"},
      {1180, "3.00"},  {1110, "3.00"},   {1115, "10"},   {1116, "10"},
      {1572, "20"},    {1181, "20"},     {1182, "0.00"}, {1183, "0.00"},
  };
  for (auto [id, text] : shown) EXPECT_EQ(w.dlg.GetDlgItemText(id), text) << id;
  EXPECT_EQ(w.dlg.IsDlgButtonChecked(1569), BST_CHECKED);
  EXPECT_EQ(w.dlg.IsDlgButtonChecked(1645), BST_CHECKED);
  EXPECT_TRUE(w.dlg.GetDlgItem(1571)->IsWindowEnabled());
  EXPECT_FALSE(w.dlg.GetDlgItem(1326)->IsWindowEnabled());
  w.dlg.CheckRadioButton(1569, 1570, 1570);
  w.dlg.SendCommand(1570);
  EXPECT_FALSE(w.dlg.GetDlgItem(1571)->IsWindowEnabled());
  EXPECT_TRUE(w.dlg.GetDlgItem(1326)->IsWindowEnabled());
}

// Each edit out of range (or not a number of its kind) is named first, in the window's order;
// the window stays open and nothing is saved.
TEST(TestTargetSettingsUiTest, FirstFieldOutOfRangeIsNamedAndTheWindowStaysOpen) {
  const struct {
    bool pixelMovement;
    int id;
    const char* text;
    const char* box;
  } cases[] = {
      {false, 1571, "-0.1", "Speed must be >= 0"},
      {false, 1325, "400", "PA must be in [0,360]"},
      {false, 1325, "abc", "PA must be in [0,360]"},
      {true, 1326, "100000", "Pixels X must be in [-99999,99999]"},
      {true, 1327, "2.5", "Pixels Y must be in [-99999,99999]"},
      {false, 1180, "10000", "SNR must be in [0,9999]"},
      {false, 1110, "-1", "FWHM must be in [0,9999]"},
      {false, 1115, "3.5", "NumX must be in [0,9999]"},
      {false, 1116, "10000", "NumY must be in [0,9999]"},
      {false, 1572, "-1", "SpacingX must be in [0,9999]"},
      {false, 1181, "", "SpacingY must be in [0,9999]"},
      {false, 1182, "-100.5", "OffsetX must be in [-100,100]"},
      {false, 1183, "101", "OffsetY must be in [-100,100]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    Window w;
    if (c.pixelMovement) {
      w.dlg.CheckRadioButton(1569, 1570, 1570);
      w.dlg.SendCommand(1570);
      w.dlg.SetDlgItemText(1325, "400");  // the speed group is not read with pixel movement
    }
    w.dlg.SetDlgItemText(c.id, c.text);
    w.dlg.SetDlgItemText(1183, "-500");  // later fields wrong as well: only the first is named
    if (c.id == 1183) w.dlg.SetDlgItemText(1183, c.text);
    w.dlg.SendCommand(1002);
    EXPECT_EQ(w.BoxTexts(), std::vector<std::string>{std::string("Error: ") + c.box});
    EXPECT_TRUE(w.dlg.IsWindowVisible());
    EXPECT_FALSE(std::filesystem::exists(w.SettingsFile()));
  }
}

TEST(TestTargetSettingsUiTest, OkWithFewerThanTwoImagesSavesAndSaysSo) {
  Window w;
  w.set.SetFiles({"/nowhere/a.fit"}, 100, 100);
  w.dlg.SetDlgItemText(1115, "4");
  w.dlg.SetDlgItemText(1182, "-12.5");
  w.dlg.CheckDlgButton(1204, BST_CHECKED);
  w.dlg.SendCommand(1204);
  w.dlg.SendCommand(1002);
  EXPECT_EQ(w.BoxTexts(),
            std::vector<std::string>{
                "Info: Settings saved OK\r\nIf you were intending to perform target injection, "
                "please add at least two images to the image list."});
  EXPECT_FALSE(w.dlg.IsWindowVisible());
  TestTargetSettings read;
  ASSERT_TRUE(LoadTestTargetSettings(read));
  EXPECT_EQ(read.NumX, 4);
  EXPECT_EQ(read.OffsetX, -12.5);
  EXPECT_EQ(read.SimulateStreak, 1);
  EXPECT_EQ(w.main.runMode, 0);
}

TEST(TestTargetSettingsUiTest, LoadDefaultsKeepsStreakAndFwhmUnit) {
  Window w;
  w.dlg.SetDlgItemText(1180, "7");
  w.dlg.CheckRadioButton(1645, 1646, 1646);
  w.dlg.SendCommand(1646);
  w.dlg.CheckDlgButton(1204, BST_CHECKED);
  w.dlg.SendCommand(1204);
  w.dlg.SendCommand(1130);
  EXPECT_EQ(w.dlg.GetDlgItemText(1180), "3.00");
  EXPECT_EQ(w.dlg.IsDlgButtonChecked(1646), BST_CHECKED);
  EXPECT_EQ(w.dlg.IsDlgButtonChecked(1204), BST_CHECKED);
}

}  // namespace
