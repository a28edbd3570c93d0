#include "viewer/ui/overlay_settings_dlg.h"

#include <gtest/gtest.h>

#include "foundation/paths.h"
#include "platform/ui/controls.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"

namespace {

using namespace platform::ui;
using varnu::test::Put;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

std::string FilePath() {
  return DataFolderFile("/overlay_settings_conf.dat");
}

struct Window {
  ScopedDataDir data;
  OverlaySettings viewerRecord;
  int changes = 0;
  int applyObject = 0;
  std::unique_ptr<COverlaySettingsDlg> dlg;

  void Open() {
    dlg = std::make_unique<COverlaySettingsDlg>(
        viewerRecord, COverlaySettingsDlg::Hooks{[this] { ++changes; }, [this] { ++applyObject; }},
        nullptr);
    ASSERT_TRUE(dlg->Create());
    dlg->ShowWindow(SW_SHOW);
  }
  ~Window() {
    if (dlg) dlg->DestroyWindow();
  }
};

TEST(OverlaySettingsUiTest, TextsFitTheirControls) {
  varnu::test::ExpectTemplateTextsFit(339);
}

TEST(OverlaySettingsUiTest, OpensFromTheStoredRecord) {
  Window w;
  OverlaySettings stored;
  stored.trackSpeed = 0;
  stored.showSunVector = 1;
  stored.magnifier = 6;
  stored.compassArrows = 0;
  stored.objectInfoFlags = 0x03;  // box on, lines off
  WriteOverlaySettings(stored);
  w.viewerRecord.trackSpeed = 1;
  w.Open();
  EXPECT_EQ(w.viewerRecord.trackSpeed, 0);
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(1359), 0);
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(1385), 1);
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(1207), 1);
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(1392), 0);
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(1204), 1);
  auto* magnifier = w.dlg->Item<CComboBox>(1363);
  ASSERT_EQ(magnifier->GetCount(), 7);
  EXPECT_EQ(magnifier->GetLBText(magnifier->GetCurSel()), "None");
  auto* arrows = w.dlg->Item<CComboBox>(1832);
  EXPECT_EQ(arrows->GetLBText(arrows->GetCurSel()), "Arrows: Show All");
  EXPECT_EQ(w.dlg->Item<CComboBox>(1361)->GetLBText(2), "Comic Sans MS");
  EXPECT_EQ(w.changes, 0);
}

TEST(OverlaySettingsUiTest, EveryChangeIsStoredAtOnce) {
  Window w;
  std::vector<unsigned char> wrongTag(100, 0);
  Put<std::int32_t>(wrongTag, 0, 0x20005);
  WriteFileBytes(FilePath(), wrongTag);
  w.Open();
  EXPECT_EQ(ReadFileBytes(FilePath()), wrongTag);  // opening changes nothing

  w.dlg->SendCommand(1206);  // Observer box off
  EXPECT_EQ(w.viewerRecord.showObserverBox, 0);
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(1206), 0);
  const std::vector<unsigned char> afterOne = ReadFileBytes(FilePath());
  ASSERT_EQ(afterOne.size(), 100u);
  EXPECT_EQ(afterOne[0], 0x06);  // the current tag replaced the other one
  EXPECT_EQ(afterOne[2], 0x02);
  EXPECT_EQ(afterOne[4 + 19], 0);
  EXPECT_EQ(w.changes, 1);

  struct Toggle {
    int id;
    std::size_t offset;
  } toggles[] = {{1357, 4 + 1}, {1384, 4 + 16}, {1376, 4 + 41}, {1207, 4 + 44}, {1770, 4 + 44}};
  for (const Toggle& t : toggles) {
    w.dlg->SendCommand(t.id);
    EXPECT_NE(ReadFileBytes(FilePath())[t.offset], afterOne[t.offset]) << t.id;
    w.dlg->SendCommand(t.id);
    EXPECT_EQ(ReadFileBytes(FilePath()), afterOne) << t.id;
  }
  EXPECT_EQ(w.viewerRecord.objectInfoFlags, 0xFDu);
  w.dlg->SendCommand(1207);
  EXPECT_EQ(w.viewerRecord.objectInfoFlags, 0xFFu);
  EXPECT_EQ(w.changes, 12);
}

TEST(OverlaySettingsUiTest, ComboChoicesAndApplyObject) {
  Window w;
  w.Open();
  struct Case {
    int id, index;
    std::int32_t OverlaySettings::*field;
  } cases[] = {{1363, 6, &OverlaySettings::magnifier},
               {1363, 5, &OverlaySettings::magnifier},
               {1361, 1, &OverlaySettings::fontFace},
               {1362, 2, &OverlaySettings::fontSize},
               {1831, 0, &OverlaySettings::compassPosition}};
  int changes = 0;
  for (const Case& c : cases) {
    w.dlg->Item<CComboBox>(c.id)->SetCurSel(c.index);
    w.dlg->SendCommand(c.id, CBN_SELCHANGE);
    EXPECT_EQ(w.viewerRecord.*c.field, c.index) << c.id;
    OverlaySettings stored;
    ASSERT_TRUE(ReadOverlaySettings(stored));
    EXPECT_EQ(stored.*c.field, c.index) << c.id;
    EXPECT_EQ(w.changes, ++changes);
  }
  EXPECT_EQ(MagnifierFactor(w.viewerRecord), 64);
  w.dlg->SendCommand(1767);
  EXPECT_EQ(w.applyObject, 1);
  EXPECT_EQ(w.changes, changes);
}

}  // namespace
