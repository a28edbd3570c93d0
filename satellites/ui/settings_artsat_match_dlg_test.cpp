#include "satellites/ui/settings_artsat_match_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "foundation/paths.h"
#include "platform/ui/controls.h"
#include "shell/ui/test_program.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"

namespace {

using namespace platform::ui;
using varnu::test::MessageBoxRecorder;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;

std::string FilePath() {
  return DataFolderFile("/settings_artsat_match.dat");
}

// The ten edit boxes in the record's order.
constexpr int kEdits[10] = {1324, 1327, 1326, 1325, 1328, 1331, 1330, 1329, 1333, 1332};

struct Window {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  std::unique_ptr<CSettingsArtSatMatchDlg> dlg;

  void Open() {
    dlg = std::make_unique<CSettingsArtSatMatchDlg>(nullptr);
    ASSERT_TRUE(dlg->Create());
    dlg->ShowWindow(SW_SHOW);
  }
  ~Window() {
    if (dlg) dlg->DestroyWindow();
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (int id : kEdits) texts.push_back(dlg->GetDlgItemText(id));
    return texts;
  }
  ArtSatMatchSettings Stored() const {
    ArtSatMatchSettings s;
    EXPECT_TRUE(ArtSatMatchSettings::Load(s));
    return s;
  }
};

const std::vector<std::string> kDefaultTexts = {"80.00", "120.0", "1.20", "15.0", "80.00",
                                                "300.0", "1.30",  "30.0", "2.00", "45.0"};

TEST(SettingsArtSatMatchUiTest, TextsFitTheirControls) {
  ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(779);
}

TEST(SettingsArtSatMatchUiTest, OpensWithTheStoredOrDefaultValues) {
  Window w;
  w.Open();
  EXPECT_EQ(w.dlg->GetWindowText(), "ArtSat Match Configuration");
  EXPECT_EQ(w.Texts(), kDefaultTexts);
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(1911), BST_CHECKED);
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(1205), BST_CHECKED);
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(1867), BST_UNCHECKED);
  w.dlg->DestroyWindow();

  ArtSatMatchSettings stored;
  stored.spaceTrackMaxCrossTrack = 12.345;
  stored.otherMaxDeltaPa = 7.25;
  stored.useSpaceTrack = 0;
  stored.useTlePropagator = 1;
  ArtSatMatchSettings::Save(stored);
  w.Open();
  EXPECT_EQ(w.dlg->GetDlgItemText(1324), "12.35");
  EXPECT_EQ(w.dlg->GetDlgItemText(1329), "7.2");
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(1911), BST_UNCHECKED);
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(1867), BST_CHECKED);
  EXPECT_FALSE(std::filesystem::exists(FilePath() + ".tmp"));
}

TEST(SettingsArtSatMatchUiTest, OkStoresTheEditsAsNumbersAndCloses) {
  struct Case {
    const char* text;
    double stored;
  } cases[] = {{"0", 0.0}, {"abc", 0.0}, {" 42.5 s", 42.5}, {"1e2", 100.0}, {"", 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Window w;
    w.Open();
    w.dlg->SetDlgItemText(1327, c.text);  // SpaceTrack along-track
    w.dlg->SetDlgItemText(1332, "33");    // manual delta PA
    w.dlg->SendCommand(1867);
    w.dlg->SendCommand(1002);
    EXPECT_TRUE(w.boxes.boxes().empty());
    EXPECT_FALSE(w.dlg->IsWindow());
    const ArtSatMatchSettings s = w.Stored();
    EXPECT_EQ(s.spaceTrackMaxAlongTrack, c.stored);
    EXPECT_EQ(s.manualMaxDeltaPa, 33.0);
    EXPECT_EQ(s.useTlePropagator, 1);
    EXPECT_EQ(s.spaceTrackMaxCrossTrack, 80.0);
    EXPECT_EQ(ReadFileBytes(FilePath()).size(), 148u);
  }
}

TEST(SettingsArtSatMatchUiTest, CopyButtonsCopyTextsAndCancelKeepsTheFile) {
  Window w;
  ArtSatMatchSettings stored;
  stored.otherMaxCrossTrack = 99;
  ArtSatMatchSettings::Save(stored);
  const std::vector<unsigned char> before = ReadFileBytes(FilePath());
  w.Open();
  w.dlg->SetDlgItemText(1331, "250.5");
  w.dlg->SendCommand(1946);  // Make same as Other
  EXPECT_EQ(w.dlg->GetDlgItemText(1324), "99.00");
  EXPECT_EQ(w.dlg->GetDlgItemText(1327), "250.5");
  EXPECT_EQ(w.dlg->GetDlgItemText(1325), "30.0");
  EXPECT_EQ(w.dlg->GetDlgItemText(1326), "1.30");
  EXPECT_EQ(w.dlg->Settings().spaceTrackMaxAlongTrack, 120.0);  // the record waits for OK
  w.dlg->SetDlgItemText(1325, "5");
  w.dlg->SendCommand(1010);  // Make same as SpaceTrack
  EXPECT_EQ(w.dlg->GetDlgItemText(1329), "5");
  EXPECT_EQ(w.dlg->GetDlgItemText(1333), "2.00");  // the manual group stays
  w.dlg->SendCommand(1911);
  w.dlg->SendCommand(1041);
  EXPECT_FALSE(w.dlg->IsWindow());
  EXPECT_EQ(ReadFileBytes(FilePath()), before);
  EXPECT_TRUE(w.boxes.boxes().empty());
}

TEST(SettingsArtSatMatchUiTest, ChecksToggleAndDefaultsRefill) {
  Window w;
  ArtSatMatchSettings stored;
  stored.manualMaxSpeedRatio = 3.5;
  stored.useTavrel = 0;
  ArtSatMatchSettings::Save(stored);
  w.Open();
  w.dlg->SendCommand(1205);
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(1205), BST_CHECKED);
  w.dlg->SendCommand(1205);
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(1205), BST_UNCHECKED);
  w.dlg->SetDlgItemText(1324, "1");
  w.dlg->SendCommand(1478);
  EXPECT_EQ(w.Texts(), kDefaultTexts);
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(1205), BST_CHECKED);
  EXPECT_EQ(w.Stored(), stored);  // Defaults store nothing
  w.dlg->SendCommand(1002);
  EXPECT_EQ(w.Stored(), ArtSatMatchSettings{});
}

TEST(SettingsArtSatMatchUiTest, MainWindowOpensAFreshWindow) {
  ScopedDataDir data;
  Program p;
  CSettingsArtSatMatchDlg* first = p.window.OpenArtSatMatchSettings();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_EQ(first->GetPlacementVersion(), 0x2000a);
  first->SetDlgItemText(1324, "7");
  CSettingsArtSatMatchDlg* second = p.window.OpenArtSatMatchSettings();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetDlgItemText(1324), "80.00");
  EXPECT_EQ(p.window.ArtSatMatchSettingsDlg(), second);
  EXPECT_EQ(p.window.OpenArtSatMatchSettings(false), nullptr);
  EXPECT_EQ(p.window.ArtSatMatchSettingsDlg(), nullptr);
  p.window.OpenArtSatMatchSettings()->SendCommand(1002);
  EXPECT_FALSE(p.window.ArtSatMatchSettingsDlg()->IsWindow());
  EXPECT_TRUE(std::filesystem::exists(data.path() / "settings_artsat_match.dat"));
}

}  // namespace
