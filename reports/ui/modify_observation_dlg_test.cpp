#include "reports/ui/modify_observation_dlg.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/template_checks.h"
#include "tests/test_support.h"

namespace {

using namespace platform::ui;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

constexpr int kMoveCheck = 1204, kCancel = 1041, kApply = 1002, kRecalculate = 1003;

std::vector<unsigned char> FlagFile(std::int32_t version, std::optional<unsigned char> flag) {
  std::vector<unsigned char> bytes(4);
  varnu::test::Put(bytes, 0, version);
  if (flag) bytes.push_back(*flag);
  return bytes;
}

TEST(ModifyObservationUiTest, TemplateTextsFit) {
  ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(375);
}

TEST(ModifyObservationUiTest, OpeningReadsTheMoveFlagOfItsOwnVersionOnly) {
  const struct {
    std::optional<std::vector<unsigned char>> file;
    bool checked;
  } cases[] = {
      {std::nullopt, true},
      {FlagFile(0x1ffff, 0), false},
      {FlagFile(0x1ffff, 1), true},
      {FlagFile(0x20000, 0), true},
      {FlagFile(0x1ffff, std::nullopt), true},
  };
  for (const auto& c : cases) {
    ScopedDataDir data;
    if (c.file) WriteFileBytes(data.path() / "conf_modify_obs.dat", *c.file);
    CModifyObservationDlg dlg(nullptr);
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.GetWindowText(), "Modify Observation");
    EXPECT_EQ(dlg.IsDlgButtonChecked(kMoveCheck), c.checked ? BST_CHECKED : BST_UNCHECKED);
    EXPECT_EQ(dlg.MoveWithArrows(), c.checked);
  }
}

TEST(ModifyObservationUiTest, CheckBoxTogglesAndStoresTheFlag) {
  ScopedDataDir data;
  const auto file = data.path() / "conf_modify_obs.dat";
  CModifyObservationDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create());
  for (unsigned char expected : {0, 1, 0}) {
    dlg.SendCommand(kMoveCheck);
    EXPECT_EQ(dlg.MoveWithArrows(), expected == 1);
    EXPECT_EQ(dlg.IsDlgButtonChecked(kMoveCheck), expected ? BST_CHECKED : BST_UNCHECKED);
    EXPECT_EQ(ReadFileBytes(file), FlagFile(0x1ffff, expected));
  }
}

TEST(ModifyObservationUiTest, EveryWayOutClearsTheActiveFlag) {
  const struct {
    int command;
    bool moveFlagKept;
  } cases[] = {
      {kCancel, true},
      {IDCANCEL, false},  // Escape and the close box
      {kApply, true},
      {kRecalculate, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    ScopedDataDir data;
    CModifyObservationDlg dlg(nullptr);
    ASSERT_TRUE(dlg.Create());
    dlg.ShowWindow(SW_SHOW);
    EXPECT_FALSE(dlg.ActivePosition());
    dlg.SetPosition(12.25, 30.5);
    EXPECT_TRUE(dlg.IsActive());
    EXPECT_EQ(dlg.ActivePosition(), (std::pair{12.25, 30.5}));
    dlg.SendCommand(c.command);
    EXPECT_FALSE(dlg.IsActive());
    EXPECT_FALSE(dlg.ActivePosition());
    EXPECT_FALSE(dlg.IsWindow());
    EXPECT_EQ(dlg.MoveWithArrows(), c.moveFlagKept);
    EXPECT_FALSE(std::filesystem::exists(data.path() / "conf_modify_obs.dat"));
  }
}

}  // namespace
