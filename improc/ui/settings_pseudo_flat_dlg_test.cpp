#include "improc/ui/settings_pseudo_flat_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/test_support.h"

namespace {

using namespace platform::ui;
using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;

constexpr const char* kFile = "conf_pseudo_flat.dat";

struct Window {
  Window() : dlg(nullptr) {
    EXPECT_TRUE(dlg.Create());
    dlg.ShowWindow(SW_SHOW);
  }
  void Type(int window, int passes, int order, int level) {
    dlg.SetDlgItemInt(1324, window);
    dlg.SetDlgItemInt(1238, passes);
    dlg.SetDlgItemInt(1239, order);
    dlg.SetDlgItemInt(1240, level);
  }
  CSettingsPseudoFlatDlg dlg;
};

TEST(PseudoFlatSettingsUiTest, DefaultsShownAndTheLevelFollowsItsRadioButton) {
  ScopedDataDir data;
  Window w;
  EXPECT_EQ(w.dlg.GetWindowText(), "Pseudo Flat Settings");
  EXPECT_EQ(w.dlg.GetDlgItemText(1240), "5000");
  EXPECT_EQ(w.dlg.GetDlgItemText(1239), "33");
  EXPECT_EQ(w.dlg.GetDlgItemText(1324), "41");
  EXPECT_EQ(w.dlg.GetDlgItemText(1238), "3");
  for (int command : {0, 1614, 1613}) {
    SCOPED_TRACE(command);
    if (command) w.dlg.SendCommand(command);
    const bool newLevel = command == 1614;
    EXPECT_EQ(w.dlg.IsDlgButtonChecked(1613), newLevel ? BST_UNCHECKED : BST_CHECKED);
    EXPECT_EQ(w.dlg.IsDlgButtonChecked(1614), newLevel ? BST_CHECKED : BST_UNCHECKED);
    for (int id : {1240, 1241, 1242}) EXPECT_EQ(w.dlg.GetDlgItem(id)->IsWindowEnabled(), newLevel);
  }
  // A radio click keeps what was typed; Load Defaults does not.
  w.dlg.SetDlgItemText(1324, "7");
  w.dlg.SendCommand(1614);
  EXPECT_EQ(w.dlg.GetDlgItemText(1324), "7");
  w.dlg.SendCommand(1130);
  EXPECT_EQ(w.dlg.GetDlgItemText(1324), "41");
  EXPECT_EQ(w.dlg.IsDlgButtonChecked(1613), BST_CHECKED);
}

TEST(PseudoFlatSettingsUiTest, OutOfRangeNumbersAreRefusedInOrderAndNothingIsSaved) {
  struct Case {
    int window, passes, order, level;
    const char* message;
  };
  const Case cases[] = {
      {60, 0, 101, -1, "Window width must be between 1 and 50"},
      {0, 3, 33, 5000, "Window width must be between 1 and 50"},
      {41, 0, 101, -1, "Number of passes must be between 1 and 10"},
      {41, 11, 33, 5000, "Number of passes must be between 1 and 10"},
      {41, 3, 101, -1, "Order statistic must be between 0 and 100"},
      {41, 3, -1, 5000, "Order statistic must be between 0 and 100"},
      {41, 3, 33, 65536, "Desired background level must be between 0 and 65535"},
      {41, 3, 33, -1, "Desired background level must be between 0 and 65535"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window << " " << c.passes << " " << c.order);
    ScopedDataDir data;
    MessageBoxRecorder boxes;
    Window w;
    w.Type(c.window, c.passes, c.order, c.level);
    w.dlg.SendCommand(1002);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, c.message);
    EXPECT_EQ(boxes.boxes()[0].caption, "Error");
    EXPECT_TRUE(w.dlg.IsWindowVisible());
    EXPECT_FALSE(std::filesystem::exists(data.path() / kFile));
  }
}

TEST(PseudoFlatSettingsUiTest, OkStoresTheNumbersAndCancelStoresNothing) {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  {
    Window w;
    w.dlg.SendCommand(1614);
    w.Type(50, 10, 0, 65535);
    w.dlg.SendCommand(1041);
    EXPECT_FALSE(w.dlg.IsWindow());
    EXPECT_FALSE(std::filesystem::exists(data.path() / kFile));
  }
  {
    Window w;
    w.dlg.SendCommand(1614);
    w.Type(1, 1, 100, 0);
    w.dlg.SendCommand(1002);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_FALSE(w.dlg.IsWindow());
  }
  PseudoFlatSettings stored;
  ASSERT_TRUE(LoadPseudoFlatSettings(stored));
  EXPECT_EQ(stored, (PseudoFlatSettings{false, 0, 100, 1, 1}));
  Window shown;
  EXPECT_EQ(shown.dlg.IsDlgButtonChecked(1614), BST_CHECKED);
  EXPECT_EQ(shown.dlg.GetDlgItemText(1239), "100");
  EXPECT_TRUE(shown.dlg.GetDlgItem(1240)->IsWindowEnabled());
}

}  // namespace
