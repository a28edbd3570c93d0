#include "astrometry/ui/align_images_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "foundation/paths.h"
#include "platform/cpu_count.h"
#include "shell/runs/recording_main_window.h"
#include "shell/skyloom_dlg.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"

namespace {

using namespace platform::ui;
using varnu::test::MessageBoxRecorder;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

constexpr const char* kSavedOk =
    "Settings saved OK\r\nIf you were intending to perform alignment, please add at least two "
    "images to the image list.";

int Processors() {
  return platform::UsableCpuCount();
}

std::filesystem::path CommonFile() {
  return GetObsDataPath(kAlignSettingsFile, false);
}
std::filesystem::path ObservatoryFile() {
  return GetObsDataPath(kAlignSettingsFile, true);
}

AlignSettings Stored() {
  AlignSettings s;
  EXPECT_TRUE(LoadAlignSettings(s));
  return s;
}

struct Window {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  CSkyloomDlg main;
  RecordingMainWindow mainWindow{main};
  FakeImageSet set;
  std::unique_ptr<CAlignImagesDlg> dlg;

  // The file is written before the window opens; images is the length of the image list.
  explicit Window(const std::vector<unsigned char>& file = {}, int images = 0,
                  bool settingsOnly = false) {
    if (!file.empty()) WriteFileBytes(CommonFile(), file);
    set.SetFiles(std::vector<std::string>(images, "/lights/a.fit"), 64, 64);
    main.imageSet = &set;
    dlg = std::make_unique<CAlignImagesDlg>(&main, settingsOnly);
    EXPECT_TRUE(dlg->Create());
    dlg->ShowWindow(SW_SHOW);
  }
  int Selected(int combo) const { return dlg->Item<CComboBox>(combo)->GetCurSel(); }
  void Choose(int combo, int index) {
    dlg->Item<CComboBox>(combo)->SetCurSel(index);
    dlg->SendCommand(combo, CBN_SELCHANGE);
  }
  bool Checked(int id) const { return dlg->IsDlgButtonChecked(id) == BST_CHECKED; }
  bool Enabled(int id) const { return dlg->GetDlgItem(id)->IsWindowEnabled(); }
};

TEST(AlignImagesUiTest, TextsFitTheirControls) {
  ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(242);
}

TEST(AlignImagesUiTest, FileOfAnotherVersionShowsTheDefaults) {
  AlignSettings changed;
  changed.threads = 2;
  changed.interpolation = 100;
  changed.method = kAlignStarMatch;
  changed.downsample = 4;
  std::vector<unsigned char> bytes = EncodeAlignSettingsFile(changed);
  const std::int32_t version = 0x1ffff;
  std::memcpy(bytes.data(), &version, 4);
  Window w(bytes);
  EXPECT_EQ(w.dlg->Settings(), AlignSettings{});
  EXPECT_EQ(w.dlg->Item<CComboBox>(1361)->GetCount(), Processors());
  EXPECT_EQ(w.dlg->Item<CComboBox>(1361)->GetLBText(Processors() - 1),
            std::to_string(Processors()));
  EXPECT_EQ(w.Selected(1361), 0);
  EXPECT_EQ(w.dlg->Item<CComboBox>(1532)->GetLBText(w.Selected(1532)), "Lanczos-3");
  EXPECT_EQ(w.dlg->Item<CComboBox>(1533)->GetLBText(w.Selected(1533)), "WCS match");
  EXPECT_EQ(w.dlg->Item<CComboBox>(1534)->GetCount(), 9);
  EXPECT_EQ(w.dlg->Item<CComboBox>(1534)->GetLBText(w.Selected(1534)), "Auto");
  EXPECT_FALSE(w.Checked(1867));
}

TEST(AlignImagesUiTest, MoreThreadsThanProcessorsShowAndStoreTheProcessorCount) {
  AlignSettings many;
  many.threads = std::max(16, Processors() + 8);
  Window w(EncodeAlignSettingsFile(many), 1);
  EXPECT_EQ(w.dlg->Settings().threads, Processors());
  EXPECT_EQ(w.Selected(1361), Processors() - 1);
  w.dlg->SendCommand(1002);
  EXPECT_EQ(Stored().threads, Processors());
}

TEST(AlignImagesUiTest, InterpolationEntriesAndTheValuesTheyStore) {
  struct Case {
    int stored, selected;
  };
  for (const Case& c : {Case{100, 0}, Case{101, 1}, Case{102, 2}, Case{103, -1}, Case{104, -1}}) {
    SCOPED_TRACE(c.stored);
    AlignSettings s;
    s.interpolation = c.stored;
    Window w(EncodeAlignSettingsFile(s));
    EXPECT_EQ(w.Selected(1532), c.selected);
    EXPECT_EQ(w.dlg->Settings().interpolation, c.stored);
  }
  AlignSettings lanczos5;
  lanczos5.interpolation = 104;
  Window w(EncodeAlignSettingsFile(lanczos5));
  w.Choose(1532, 1);  // "Bicubic"
  EXPECT_EQ(w.dlg->Settings().interpolation, 101);
  w.dlg->SendCommand(1619);
  EXPECT_EQ(Stored().interpolation, 101);
}

TEST(AlignImagesUiTest, WcsMatchDisablesTheStarMatchControlsAndShowsCorrection) {
  constexpr int kStarMatchControls[] = {1890, 1534, 1889, 1205};
  AlignSettings s;
  s.method = kAlignStarMatch;
  s.distortion = false;
  s.downsample = 3;
  Window w(EncodeAlignSettingsFile(s));
  EXPECT_EQ(w.Selected(1533), 0);
  EXPECT_EQ(w.Selected(1534), 3);
  for (int id : kStarMatchControls) EXPECT_TRUE(w.Enabled(id)) << id;
  EXPECT_FALSE(w.Checked(1205));

  w.Choose(1533, 1);
  EXPECT_EQ(w.dlg->Settings().method, kAlignWcsMatch);
  for (int id : kStarMatchControls) EXPECT_FALSE(w.Enabled(id)) << id;
  EXPECT_TRUE(w.Checked(1205));
  EXPECT_FALSE(w.dlg->Settings().distortion);
  w.dlg->SendCommand(1619);
  EXPECT_FALSE(Stored().distortion);
  EXPECT_EQ(Stored().method, kAlignWcsMatch);

  Window back(EncodeAlignSettingsFile(s));
  back.Choose(1533, 1);
  back.Choose(1533, 0);
  for (int id : kStarMatchControls) EXPECT_TRUE(back.Enabled(id)) << id;
  EXPECT_FALSE(back.Checked(1205));
  back.dlg->SendCommand(1205);
  EXPECT_TRUE(back.dlg->Settings().distortion);
  EXPECT_TRUE(back.Checked(1205));
  back.Choose(1534, 0);
  back.Choose(1361, 0);
  EXPECT_EQ(back.dlg->Settings().downsample, 0);
  EXPECT_EQ(back.dlg->Settings().threads, 1);
}

TEST(AlignImagesUiTest, OkSavesBothCopiesAndStartsOnlyWithTwoImages) {
  struct Case {
    int images;
    bool settingsOnly;
    bool savedOkBox, starts, staysOpen;
  };
  const Case cases[] = {
      {1, false, true, false, false},
      {0, false, true, false, false},
      {2, false, false, true, true},
      {2, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.images) + (c.settingsOnly ? " settings only" : ""));
    Window w({}, c.images, c.settingsOnly);
    w.Choose(1534, 5);
    // A run already holds the set, so a start goes no further than its busy test.
    w.main.runActive = true;
    w.dlg->SendCommand(1002);
    EXPECT_EQ(Stored().downsample, 5);
    EXPECT_TRUE(std::filesystem::exists(CommonFile()));
    EXPECT_TRUE(std::filesystem::exists(ObservatoryFile()));
    EXPECT_EQ(ReadFileBytes(ObservatoryFile()), ReadFileBytes(CommonFile()));
    const bool savedOk = std::any_of(w.boxes.boxes().begin(), w.boxes.boxes().end(), [](auto& b) {
      return b.text == kSavedOk && b.caption == "Info";
    });
    EXPECT_EQ(savedOk, c.savedOkBox);
    const auto& log = w.mainWindow.logLines;
    EXPECT_EQ(std::count(log.begin(), log.end(), "Starting alignment..."), c.starts ? 1 : 0);
    EXPECT_EQ(w.dlg->IsWindow(), c.staysOpen);
    w.main.runActive = false;
  }
}

TEST(AlignImagesUiTest, OkWithoutAnImageManagerDoesNothing) {
  Window w({}, 2);
  w.main.imageSet = nullptr;
  w.dlg->SendCommand(1002);
  EXPECT_FALSE(std::filesystem::exists(CommonFile()));
  EXPECT_TRUE(w.boxes.boxes().empty());
  EXPECT_TRUE(w.dlg->IsWindowVisible());
}

TEST(AlignImagesUiTest, SaveSettingsWritesBothCopiesAndCloses) {
  Window w({}, 2);
  w.Choose(1533, 0);
  w.dlg->SendCommand(1619);
  EXPECT_TRUE(w.boxes.boxes().empty());
  EXPECT_FALSE(w.dlg->IsWindow());
  EXPECT_EQ(Stored().method, kAlignStarMatch);
  EXPECT_EQ(ReadFileBytes(ObservatoryFile()), ReadFileBytes(CommonFile()));
  EXPECT_TRUE(w.mainWindow.logLines.empty());
}

TEST(AlignImagesUiTest, AFailedSaveSaysSoAndKeepsTheWindow) {
  for (int button : {1619, 1002}) {
    SCOPED_TRACE(button);
    Window w({}, 2);
    std::filesystem::create_directories(CommonFile());  // a folder where the file should be
    w.dlg->SendCommand(button);
    ASSERT_EQ(w.boxes.boxes().size(), 1u);
    EXPECT_EQ(w.boxes.boxes()[0].text, "Failed to save settings");
    EXPECT_EQ(w.boxes.boxes()[0].caption, "Error");
    EXPECT_TRUE(w.dlg->IsWindowVisible());
    EXPECT_FALSE(std::filesystem::exists(ObservatoryFile()));
    EXPECT_TRUE(w.mainWindow.logLines.empty());
  }
}

TEST(AlignImagesUiTest, DefaultsButtonRefillsTheControls) {
  AlignSettings s;
  s.method = kAlignStarMatch;
  s.interpolation = 100;
  s.downsample = 8;
  s.distortion = true;
  s.referenceIndex = 3;
  Window w(EncodeAlignSettingsFile(s));
  w.dlg->SendCommand(1478);
  EXPECT_EQ(w.dlg->Settings(), AlignSettings{});
  EXPECT_EQ(w.Selected(1532), 2);
  EXPECT_EQ(w.Selected(1533), 1);
  EXPECT_EQ(w.Selected(1534), 0);
  EXPECT_FALSE(w.Enabled(1534));
  EXPECT_EQ(w.dlg->Item<CComboBox>(1532)->GetCount(), 3);
  // Cancel stores nothing.
  w.dlg->SendCommand(1041);
  EXPECT_FALSE(w.dlg->IsWindow());
  EXPECT_EQ(Stored(), s);
}

TEST(AlignImagesUiTest, ObservatoryCheckWritesItsFlagAtOnce) {
  Window w;
  const std::filesystem::path flag =
      w.data.path() / (std::string("obs_").append(kAlignSettingsFile));
  for (unsigned char expected : {1, 0}) {
    w.dlg->SendCommand(1867);
    EXPECT_EQ(ReadFileBytes(flag), std::vector<unsigned char>{expected});
    EXPECT_EQ(w.Checked(1867), expected == 1);
  }
  w.dlg->SendCommand(1867);
  CAlignImagesDlg again(&w.main, false);
  ASSERT_TRUE(again.Create());
  EXPECT_TRUE(again.PerObservatory());
  EXPECT_EQ(again.IsDlgButtonChecked(1867), BST_CHECKED);
  EXPECT_FALSE(std::filesystem::exists(CommonFile()));
}

TEST(AlignImagesUiTest, CloseMessageEndsTheWindowWithoutSaving) {
  Window w({}, 2);
  w.dlg->SendMessage(32816);
  EXPECT_FALSE(w.dlg->IsWindow());
  EXPECT_FALSE(std::filesystem::exists(CommonFile()));
}

}  // namespace
