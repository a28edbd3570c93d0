#include "review/ui/settings_track_navigator_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "foundation/paths.h"
#include "platform/ui/controls.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"

namespace {

using namespace platform::ui;
using review::TrackNavigatorSettings;
using varnu::test::MessageBoxRecorder;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;

constexpr std::size_t kVersionBytes = 4;

std::string FilePath() {
  return DataFolderFile("/settings_trk_nav.dat");
}

struct Window {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  TrackNavigatorSettings navigatorRecord;
  int refreshes = 0;
  std::unique_ptr<CSettingsTrackNavigatorDlg> dlg;

  void Open() {
    navigatorRecord.altAzThreshold = -1;  // shows whether the window handed its record over
    dlg = std::make_unique<CSettingsTrackNavigatorDlg>(
        navigatorRecord, [this] { ++refreshes; }, nullptr);
    ASSERT_TRUE(dlg->Create());
    dlg->ShowWindow(SW_SHOW);
  }
  ~Window() {
    if (dlg) dlg->DestroyWindow();
  }
  TrackNavigatorSettings Stored() const {
    TrackNavigatorSettings s;
    EXPECT_TRUE(review::LoadTrackNavigatorSettings(s));
    return s;
  }
};

TEST(SettingsTrackNavigatorUiTest, TextsFitTheirControls) {
  ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(804);
}

TEST(SettingsTrackNavigatorUiTest, OpensWithTheDefaultsWithoutAFile) {
  Window w;
  w.Open();
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(1867), BST_CHECKED);
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(1868), BST_CHECKED);
  EXPECT_EQ(w.dlg->GetDlgItemText(1324), "2.00");
  for (int id : {1869, 1870, 1911}) EXPECT_EQ(w.dlg->IsDlgButtonChecked(id), BST_UNCHECKED) << id;
  EXPECT_FALSE(std::filesystem::exists(FilePath()));
  EXPECT_EQ(w.refreshes, 0);
}

TEST(SettingsTrackNavigatorUiTest, OkTakesAThresholdOfAtLeastOneHundredth) {
  struct Case {
    const char* text;
    bool accepted;
    double stored;
  } cases[] = {
      {"0.01", true, 0.01}, {" 3.5 sigma", true, 3.5}, {"0.009", false, 0},
      {"abc", false, 0},    {"-4", false, 0},          {"nan", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Window w;
    w.Open();
    w.dlg->SetDlgItemText(1324, c.text);
    w.dlg->SendCommand(1002);
    if (c.accepted) {
      EXPECT_TRUE(w.boxes.boxes().empty());
      EXPECT_FALSE(w.dlg->IsWindowVisible());
      EXPECT_EQ(w.Stored().altAzThreshold, c.stored);
      EXPECT_EQ(w.navigatorRecord.altAzThreshold, c.stored);
      EXPECT_EQ(w.refreshes, 1);
      continue;
    }
    ASSERT_EQ(w.boxes.boxes().size(), 1u);
    EXPECT_EQ(w.boxes.boxes()[0].text, "AltAz threshold must be at least 0.01 sigma");
    EXPECT_EQ(w.boxes.boxes()[0].caption, "Error");
    EXPECT_TRUE(w.dlg->IsWindowVisible());
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
    EXPECT_EQ(w.navigatorRecord.altAzThreshold, -1);
    w.dlg->SendCommand(1869);  // a later check box stores the threshold from before
    EXPECT_EQ(w.Stored().altAzThreshold, 2.0);
  }
}

TEST(SettingsTrackNavigatorUiTest, EachCheckBoxIsStoredAtOnce) {
  struct Case {
    int id;
    std::size_t offset;
    std::uint8_t stored;  // the byte after one click from the defaults
    bool refreshes;
  } cases[] = {
      {1867, 0, 0, true},   {1868, 40, 1, true},  {1869, 41, 1, false},
      {1870, 42, 1, false}, {1911, 43, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Window w;
    w.Open();
    const int before = w.dlg->IsDlgButtonChecked(c.id);
    w.dlg->SendCommand(c.id);
    EXPECT_NE(w.dlg->IsDlgButtonChecked(c.id), before);
    const std::vector<unsigned char> bytes = ReadFileBytes(FilePath());
    ASSERT_EQ(bytes.size(), kVersionBytes + 64);
    EXPECT_EQ(bytes[kVersionBytes + c.offset], c.stored);
    EXPECT_EQ(w.navigatorRecord, w.Stored());
    EXPECT_EQ(w.refreshes, c.refreshes ? 1 : 0);
  }
}

TEST(SettingsTrackNavigatorUiTest, CancelStoresTheOpeningRecordAgainAndTheCloseBoxDoesNot) {
  TrackNavigatorSettings opening;
  opening.altAzThreshold = 1.25;
  opening.csvFinalPosition = 1;
  for (bool cancelButton : {true, false}) {
    SCOPED_TRACE(cancelButton ? "Cancel" : "close box");
    Window w;
    review::SaveTrackNavigatorSettings(opening);
    w.Open();
    w.dlg->SendCommand(1869);
    w.dlg->SendCommand(1870);
    w.dlg->SetDlgItemText(1324, "7");
    w.dlg->SendCommand(cancelButton ? 1041 : IDCANCEL);
    EXPECT_FALSE(w.dlg->IsWindowVisible());
    TrackNavigatorSettings toggled = opening;
    toggled.csvSnrFlux = 1;
    toggled.csvFinalPosition = 0;
    const TrackNavigatorSettings& expected = cancelButton ? opening : toggled;
    EXPECT_EQ(w.Stored(), expected);
    EXPECT_EQ(w.navigatorRecord, expected);
    EXPECT_EQ(w.refreshes, cancelButton ? 1 : 0);
  }
}

TEST(SettingsTrackNavigatorUiTest, DefaultsRefillStoreAndRefresh) {
  Window w;
  TrackNavigatorSettings stored;
  stored.highlight = 0;
  stored.plainPaSort = 1;
  stored.altAzThreshold = 0.5;
  stored.csvApplyToAutoRun = 1;
  review::SaveTrackNavigatorSettings(stored);
  w.Open();
  EXPECT_EQ(w.dlg->GetDlgItemText(1324), "0.50");
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(1868), BST_UNCHECKED);
  w.dlg->SendCommand(1478);
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(1867), BST_CHECKED);
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(1868), BST_CHECKED);
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(1911), BST_UNCHECKED);
  EXPECT_EQ(w.dlg->GetDlgItemText(1324), "2.00");
  EXPECT_EQ(w.Stored(), TrackNavigatorSettings{});
  EXPECT_EQ(w.navigatorRecord, TrackNavigatorSettings{});
  EXPECT_EQ(w.refreshes, 1);
  EXPECT_TRUE(w.dlg->IsWindowVisible());
}

}  // namespace
