/*
 * Works the threshold window by typing into its edits and sending its button commands, then checks
 * the fields, the message boxes, the slot files and the main dialog's run state. Each test gets
 * its own data folder, and opening a second Window on that folder shows what was really stored.
 * The last test goes through the main window's command instead, which needs solved images loaded
 * first.
 */
#include "tracker/ui/eval_thresholds_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <memory>
#include <string>

#include "imagemodel/fits_test_files.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"
#include "tracker/tracker_settings.h"

namespace {

using namespace platform::ui;
using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;

constexpr double kDefaultSpeed = 3.25;

// A window on a fresh main dialog; the data folder is the caller's, so that a second window
// (or program) finds what the first one saved.
struct Window {
  // Built first and destroyed last, so boxes shown while the dialogs are created count too; tests
  // that expect an exact number of boxes depend on this.
  MessageBoxRecorder boxes;
  CSkyloomDlg main;
  CEvalThresholdsDlg dlg{&main, [] { return kDefaultSpeed; }};

  Window() {
    EXPECT_TRUE(dlg.Create());
    dlg.ShowWindow(SW_SHOW);
  }
  // Checking the button changes its look, and the command is what makes the window switch slots,
  // so both are needed to stand for a click.
  void ChooseSlot(int slot) {
    dlg.CheckRadioButton(1466, 1470, 1466 + slot);
    dlg.SendCommand(1466 + slot);
  }
  std::string LastBox() const {
    if (boxes.boxes().empty()) return "";
    return boxes.boxes().back().caption + ": " + boxes.boxes().back().text;
  }
};

// Files are numbered from 1 and slots from 0: ChooseSlot(2) goes with file 3.
bool SlotFileExists(const ScopedDataDir& data, int file) {
  return std::filesystem::exists(data.path() /
                                 ("eval_thresholds_slot" + std::to_string(file) + ".dat"));
}

TEST(EvalThresholdsUiTest, TextsFitTheirControls) {
  ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(558);
}

TEST(EvalThresholdsUiTest, DefaultsAreShownInTheirFormats) {
  ScopedDataDir data;
  Window w;
  const std::pair<int, const char*> shown[] = {
      {1324, "3.000000"},
      {1325, "3.000000"},
      {1326, "0.500000"},
      {1327, "0.800000"},
      {1328, "1.500000"},
      {1329, "0.500000"},
      {1330, "0"},
      {1331, "20"},
      {1332, "5"},
      {1333, "20"},
      {1334, "67"},
      {1335, "20"},
      {1648, "3.25"},
      {1181, "50.00"},
      {1182, "100"},
      {1180, "unlabeled"},
      {1466, "Slot 1 [unlabeled]"},
      {1470, "Slot 5 [unlabeled]"},
  };
  for (auto [id, text] : shown) EXPECT_EQ(w.dlg.GetDlgItemText(id), text) << id;
  EXPECT_EQ(w.dlg.IsDlgButtonChecked(1646), BST_CHECKED);
  EXPECT_EQ(w.dlg.IsDlgButtonChecked(1645), BST_UNCHECKED);
  EXPECT_EQ(w.dlg.IsDlgButtonChecked(1204), BST_UNCHECKED);
  EXPECT_EQ(w.dlg.IsDlgButtonChecked(1466), BST_CHECKED);

  // The commands are sent without checking a button first, so the states below prove that the
  // handlers redraw them. Sending 1204 twice switches the magnitude on and off again.
  w.dlg.SendCommand(1645);
  w.dlg.SendCommand(1204);
  EXPECT_EQ(w.dlg.Settings().fwhmUnit, 0);
  EXPECT_EQ(w.dlg.Settings().computeMagnitude, 1);
  EXPECT_EQ(w.dlg.IsDlgButtonChecked(1645), BST_CHECKED);
  EXPECT_EQ(w.dlg.IsDlgButtonChecked(1204), BST_CHECKED);
  w.dlg.SendCommand(1204);
  EXPECT_EQ(w.dlg.IsDlgButtonChecked(1204), BST_UNCHECKED);
}

// The first field out of range is named; the fields before it are kept, nothing is written and
// no run starts.
TEST(EvalThresholdsUiTest, FirstFieldOutOfRangeStopsSaveAndStart) {
  const struct {
    int id;
    const char* text;
    const char* message;
  } cases[] = {
      {1326, "0.04", "Error: Field 'FWHM_Step' must be at least 0.050000"},
      {1334, "101", "Error: Field 'Granularity_Stop' must not exceed 100"},
      {1332, "0", "Error: Field 'Sensitivity_Step' must be at least 1"},
      {1324, "10.5", "Error: Field 'FWHM_Start' must not exceed 10.000000"},
      {1648, "10000", "Error: Field 'Injected Speed' must not exceed 9999.000000"},
      {1181, "-1", "Error: Field 'Injected PA' must be at least 0.000000"},
      {1329, "nan", "Error: Field 'SNR_Step' must be at least 0.050000"},
      {1330, "abc", nullptr},  // no number: 0, in range
  };
  // Each case runs against Save (1042) and Start (1412), with a new data folder each time so that
  // a slot file can only come from that one command.
  for (const auto& c : cases) {
    for (int button : {1042, 1412}) {
      SCOPED_TRACE(testing::Message() << c.id << " " << c.text << " button " << button);
      ScopedDataDir data;
      Window w;
      // Neither value is what a start would set (15 and 0), so a rejected field that still reached
      // the run would show up below.
      w.main.runMode = 3;
      w.main.trackerManual = 1;
      w.dlg.SetDlgItemText(1325, "4.5");  // before every failing field but 1324
      w.dlg.SetDlgItemText(c.id, c.text);
      // The angle is checked last, so 75 must not reach the record once an earlier field fails; it
      // stays at 50.
      w.dlg.SetDlgItemText(1181, c.id == 1181 ? c.text : "75");  // after every other field
      w.dlg.SendCommand(button);
      if (!c.message) {
        EXPECT_TRUE(SlotFileExists(data, 1));
        EXPECT_EQ(w.dlg.Settings().sensitivityStart, 0);
        continue;
      }
      ASSERT_EQ(w.boxes.boxes().size(), 1u);
      EXPECT_EQ(w.LastBox(), std::string("Info: ") + c.message);
      EXPECT_FALSE(SlotFileExists(data, 1));
      EXPECT_EQ(w.main.runMode, 3);
      EXPECT_EQ(w.main.trackerManual, 1);
      // 1324 comes before 1325 in the checking order. When 1324 fails, the 4.5 has not been read
      // yet and the default 3.0 remains.
      EXPECT_EQ(w.dlg.Settings().fwhmStop, c.id == 1324 ? 3.0 : 4.5);
      EXPECT_EQ(w.dlg.Settings().injectedPA, 50.0);
    }
  }
}

TEST(EvalThresholdsUiTest, SlotLabelSurvivesANewWindowAndProgram) {
  ScopedDataDir data;
  {
    Window w;
    w.ChooseSlot(2);
    EXPECT_EQ(w.dlg.GetDlgItemText(1180), "unlabeled");
    w.dlg.SetDlgItemText(1180, "deep field");
    w.dlg.SetDlgItemText(1334, "80");
    w.dlg.SendCommand(1042);
    EXPECT_TRUE(w.boxes.boxes().empty()) << w.LastBox();
    EXPECT_EQ(w.dlg.GetDlgItemText(1468), "Slot 3 [deep field]");
    EXPECT_TRUE(SlotFileExists(data, 3));
    EXPECT_FALSE(SlotFileExists(data, 1));
    // Choosing a slot reads and writes nothing.
    w.ChooseSlot(0);
    EXPECT_EQ(w.dlg.GetDlgItemText(1180), "unlabeled");
    // Slot 1 has no file, and the 80 typed for slot 3 is still shown: the choice changes the label
    // but not the grid.
    EXPECT_EQ(w.dlg.GetDlgItemText(1334), "80");
    // Writes nothing, so the next window finds slot 3 selected because of the Save above and not
    // because of this.
    w.ChooseSlot(2);
  }
  Window again;  // a new main dialog too: what a restart of the program sees
  EXPECT_EQ(again.dlg.GetDlgItemText(1468), "Slot 3 [deep field]");
  EXPECT_EQ(again.dlg.IsDlgButtonChecked(1468), BST_CHECKED);
  EXPECT_EQ(again.dlg.GetDlgItemText(1180), "deep field");
  EXPECT_EQ(again.dlg.GetDlgItemText(1334), "80");
  EXPECT_EQ(again.dlg.GetDlgItemText(1467), "Slot 2 [unlabeled]");
}

TEST(EvalThresholdsUiTest, SlotSpeedIsShownOnlyAfterLoad) {
  ScopedDataDir data;
  {
    Window w;
    w.dlg.SetDlgItemText(1648, "12.5");
    w.dlg.SetDlgItemText(1181, "120");
    w.dlg.SendCommand(1042);
    ASSERT_TRUE(w.boxes.boxes().empty()) << w.LastBox();
  }
  Window w;
  // Opening read the slot that holds 12.5 and 120, yet the default speed and angle are shown until
  // Load is sent.
  EXPECT_EQ(w.dlg.GetDlgItemText(1648), "3.25");
  EXPECT_EQ(w.dlg.GetDlgItemText(1181), "50.00");
  w.dlg.SendCommand(1479);
  EXPECT_TRUE(w.boxes.boxes().empty()) << w.LastBox();
  EXPECT_EQ(w.dlg.GetDlgItemText(1648), "12.50");
  EXPECT_EQ(w.dlg.GetDlgItemText(1181), "120.00");
}

TEST(EvalThresholdsUiTest, LoadOfAMissingOrOtherSlotFileKeepsTheFields) {
  ScopedDataDir data;
  std::vector<unsigned char> otherVersion(156, 0);
  varnu::test::Put<std::int32_t>(otherVersion, 0, 0x20000);
  varnu::test::Put<std::int32_t>(otherVersion, 4 + 80, 90);
  varnu::test::WriteFileBytes(data.path() / "eval_thresholds_slot2.dat", otherVersion);
  // Index 0 has no file at all, and index 1 is the second slot, whose file was written above with
  // another version.
  for (int slot : {0, 1}) {
    SCOPED_TRACE(slot);
    Window w;
    w.ChooseSlot(slot);
    w.dlg.SetDlgItemText(1334, "55");
    w.dlg.SendCommand(1479);
    // Exactly one box: opening the window with slot 1 missing shows none, and the Load command
    // shows its own.
    ASSERT_EQ(w.boxes.boxes().size(), 1u);
    EXPECT_EQ(w.LastBox(),
              "Error: Unable to load slot; it is either missing or is an unsupported file "
              "version");
    EXPECT_EQ(w.dlg.GetDlgItemText(1334), "55");
  }
}

TEST(EvalThresholdsUiTest, StartSavesTheSlotAndStartsTheRunAdaptively) {
  ScopedDataDir data;
  Window w;
  w.main.trackerManual = 1;
  w.ChooseSlot(4);
  w.dlg.SetDlgItemText(1331, "30");
  w.dlg.SendCommand(1412);
  EXPECT_TRUE(SlotFileExists(data, 5));
  EXPECT_EQ(w.main.runMode, 15);
  EXPECT_EQ(w.main.trackerManual, 0);
  // No images: the run refuses with its own box, and the window stays open.
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_EQ(w.boxes.boxes()[0].text.substr(0, 20), "Please provide at le");
  EXPECT_TRUE(w.dlg.IsWindowVisible());
  // Read back from disk, to show that Start saved the typed 30 and the default speed before the
  // run refused.
  EvalThresholdsSettings stored;
  ASSERT_TRUE(LoadEvalThresholdsSlot(4, stored));
  EXPECT_EQ(stored.sensitivityStop, 30);
  EXPECT_EQ(stored.injectedSpeed, kDefaultSpeed);

  // While the program is busy nothing starts.
  Window busy;
  // The flag is set after the window was opened, so it affects Start alone. The manual flag
  // keeping its 1 shows that Start stopped before it changed the main dialog.
  busy.main.runActive = true;
  busy.main.trackerManual = 1;
  busy.dlg.SendCommand(1412);
  EXPECT_EQ(busy.main.trackerManual, 1);
  EXPECT_NE(busy.main.runMode, 15);
  busy.main.runActive = false;
}

TEST(EvalThresholdsUiTest, Screenshot) {
  ScopedDataDir data;
  Window w;
  w.ChooseSlot(1);
  w.dlg.SetDlgItemText(1180, "wide field, bright");
  w.dlg.SendCommand(1042);
  QApplication::processEvents();
  EXPECT_TRUE(varnu::test::SaveWindowShot(*w.dlg.GetWidget(), "eval_thresholds"));
}

// Four header-only images with a plate solution, a minute apart.
std::vector<std::string> SolvedImages(const varnu::test::TempDir& dir) {
  using varnu::test::FitsCardText;
  std::vector<std::string> paths;
  for (int i = 0; i < 4; ++i) {
    char date[64];
    // The minutes run from 00 to 03, which gives each image its own time.
    std::snprintf(date, sizeof date, "'2024-03-01T02:%02d:00'", i);
    paths.push_back(dir.str() + "/img" + std::to_string(i) + ".fits");
    // The cards describe a tangent projection with pixel (32, 32) at right ascension 150 and
    // declination 2 degrees. The scale is 2.0E-04 degrees per pixel, or 0.72 arcseconds, and the
    // negative CD1_1 makes right ascension grow towards smaller x.
    varnu::test::WriteFileBytes(
        paths.back(), varnu::test::FitsHeaderBytes(varnu::test::ImageCards(
                          16, 64, 64,
                          {FitsCardText("DATE-OBS", date), FitsCardText("CTYPE1", "'RA---TAN'"),
                           FitsCardText("CTYPE2", "'DEC--TAN'"), FitsCardText("CRPIX1", "32.0"),
                           FitsCardText("CRPIX2", "32.0"), FitsCardText("CRVAL1", "150.0"),
                           FitsCardText("CRVAL2", "2.0"), FitsCardText("CD1_1", "-2.0E-04"),
                           FitsCardText("CD1_2", "0.0"), FitsCardText("CD2_1", "0.0"),
                           FitsCardText("CD2_2", "2.0E-04")})));
  }
  return paths;
}

// After its checks the command opens the window, a new one in place of an open one.
TEST(EvalThresholdsUiTest, MainWindowOpensItAfterTheChecks) {
  ScopedDataDir data;
  TrackerSettings relaxed;
  relaxed.minimumImageRuleOff = 1;
  // Stored before the program object is created, so that the relaxed rule is already there when it
  // starts.
  ASSERT_TRUE(SaveTrackerSettings2(relaxed));
  Program p;
  p.window.SetDefaultInjectedSpeedSource([] { return 7.5; });
  varnu::test::TempDir dir;
  CImageManagerDlg* manager = p.window.ImageManager();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->AddFiles(manager->GetSafeHwnd(), 0, SolvedImages(dir), false));
  // AddFiles returns before the images are in, so the command has to wait until the manager has
  // finished adding.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->IsAdding(); }, 60000));
  // Created after the images are loaded, so it records boxes from the command alone.
  MessageBoxRecorder boxes;
  p.window.SendCommand(33853);
  // Indexing the first box is fine here, because gtest evaluates the streamed text only when the
  // check fails, and then there is a box.
  EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
  CEvalThresholdsDlg* first = p.window.EvalThresholds();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_EQ(first->GetWindowText(), "Evaluate Thresholds");
  EXPECT_EQ(first->GetDlgItemText(1648), "7.50");
  // Typed but not saved. The default 67 after the second command therefore shows a new window,
  // filled afresh, and not the old one brought forward.
  first->SetDlgItemText(1334, "99");
  p.window.SendCommand(33853);
  ASSERT_NE(p.window.EvalThresholds(), nullptr);
  EXPECT_EQ(p.window.EvalThresholds()->GetDlgItemText(1334), "67");
}

}  // namespace
