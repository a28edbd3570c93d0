/*
 * Runs the debayer window against a real main window with a fake image set, and checks combos,
 * stored settings, the observatory flag and what OK does. The shared fixture gives each test its
 * own data folder and box recorder. Most checks stop at the window and its files, but the last
 * test lets a real run go through and looks for its output.
 */
#include "improc/ui/debayer_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "imagemodel/img_dir_settings.h"
#include "shell/runs/recording_main_window.h"
#include "shell/skyloom_dlg.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::ui;
using varnu::test::MessageBoxRecorder;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;

constexpr int kPattern = 1831, kOutput = 1833, kMethod = 1361;

// Member order matters: the data folder and box recorder exist before the main window and dialog
// are built, and go away after them. The dialog comes last, so it is destroyed while main is still
// alive.
struct Window {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  CSkyloomDlg main;
  RecordingMainWindow recorder{main};
  FakeImageSet set;
  CDebayerDlg dlg;

  explicit Window(bool settingsOnly = false) : dlg(&main, settingsOnly) {
    main.imageSet = &set;
    EXPECT_TRUE(dlg.Create());
    dlg.ShowWindow(SW_SHOW);
  }
  // Setting the selection in code sends no notification, so the change message is sent by hand, as
  // a user's choice would send it.
  void Choose(int combo, int index) {
    dlg.Item<CComboBox>(combo)->SetCurSel(index);
    dlg.SendCommand(combo, CBN_SELCHANGE);
  }
};

TEST(DebayerUiTest, TextsFitTheirControls) {
  ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(761);
}

TEST(DebayerUiTest, CombosListTheChoicesAndSavedOnesComeBackInTheNextWindow) {
  Window w;
  EXPECT_EQ(w.dlg.Item<CComboBox>(kPattern)->GetCount(), 9);
  EXPECT_EQ(w.dlg.Item<CComboBox>(kOutput)->GetCount(), 3);
  EXPECT_EQ(w.dlg.Item<CComboBox>(kMethod)->GetCount(), 3);
  EXPECT_EQ(w.dlg.Settings(), (DebayerSettings{0, kSplitRgb, kVng}));
  // The indexes 3, 2 and 1 all differ, so a value stored in the wrong field would show.
  w.Choose(kPattern, 3);
  w.Choose(kOutput, 2);
  w.Choose(kMethod, 1);
  w.dlg.SendCommand(1619);
  const DebayerSettings expected{3, kOnlyGreen, kBilinear};
  EXPECT_EQ(w.dlg.Settings(), expected);
  DebayerSettings stored;
  ASSERT_TRUE(LoadDebayerSettings(stored));
  EXPECT_EQ(stored, expected);

  // Saving does not close the first window; the second gets the choices from the file, not from
  // the first window's memory.
  CDebayerDlg again(&w.main, false);
  ASSERT_TRUE(again.Create());
  EXPECT_EQ(again.Item<CComboBox>(kPattern)->GetCurSel(), 3);
  EXPECT_EQ(again.Item<CComboBox>(kOutput)->GetCurSel(), 2);
  EXPECT_EQ(again.Item<CComboBox>(kMethod)->GetCurSel(), 1);
  again.SendCommand(1130);  // Load Defaults
  EXPECT_EQ(again.Settings(), DebayerSettings{});
  EXPECT_EQ(again.Item<CComboBox>(kMethod)->GetCurSel(), kVng);
  again.SendCommand(1041);  // Cancel
  ASSERT_TRUE(LoadDebayerSettings(stored));
  EXPECT_EQ(stored, expected);
}

TEST(DebayerUiTest, ObservatoryCheckWritesItsFlagAtOnce) {
  Window w;
  const fs::path flag = w.data.path() / (std::string("obs_").append(kDebayerSettingsFile));
  // The first click turns the flag on and the second turns it off, each rewriting the one-byte
  // file without a save.
  for (unsigned char expected : {1, 0}) {
    w.dlg.SendCommand(1205);
    EXPECT_EQ(ReadFileBytes(flag), std::vector<unsigned char>{expected});
    EXPECT_EQ(w.dlg.IsDlgButtonChecked(1205), expected ? BST_CHECKED : BST_UNCHECKED);
  }
}

// With no images OK shows the box; in settings-only mode it does neither, even with images; with
// images in normal mode it sets run mode 17 and runs.
TEST(DebayerUiTest, OkSavesThenRunsOverTheImagesOrSaysThereAreNone) {
  struct Case {
    bool settingsOnly, images;
    int runMode;
    bool box;
  };
  for (const Case& c :
       {Case{false, false, 0, true}, Case{true, true, 0, false}, Case{false, true, 17, false}}) {
    SCOPED_TRACE(std::to_string(c.settingsOnly) + std::to_string(c.images));
    Window w(c.settingsOnly);
    varnu::test::TempDir dir;
    if (c.images)
      w.set.SetFiles(WriteSyntheticFits(dir.str(), {.frames = 2, .size = 32}, false), 32, 32);
    // Differs from the default method, so finding it in the file proves that OK saved in all three
    // cases.
    w.Choose(kMethod, kSuperpixel);
    w.dlg.SendCommand(1002);
    EXPECT_FALSE(w.dlg.IsWindowVisible());
    ASSERT_EQ(w.boxes.boxes().size(), c.box ? 1u : 0u);
    if (c.box) {
      EXPECT_EQ(w.boxes.boxes()[0].text,
                "Settings saved OK\r\nIf you were intending to perform debayer, please add at "
                "least one image to the image list.");
      EXPECT_EQ(w.boxes.boxes()[0].caption, "Info");
    }
    DebayerSettings stored;
    ASSERT_TRUE(LoadDebayerSettings(stored));
    EXPECT_EQ(stored.method, kSuperpixel);
    EXPECT_EQ(w.main.runMode, c.runMode);
    if (c.runMode == 0) continue;
    // The run must be over before its output is checked, and before the temporary folder with its
    // input goes away at the end of this pass.
    w.recorder.WaitForRunEnd();
    const std::string out = MakeOutputFolderPath(dir.str(), "_d");
    EXPECT_TRUE(fs::exists(out + "/img001_TB.fits"));
  }
}

}  // namespace
