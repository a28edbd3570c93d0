/*
 * Drives the calibration window by control id, the way clicks and typing would, and checks what
 * follows in three places: the controls, the files in a scratch data folder and the message boxes.
 * Each test sets up its ScopedDataDir before it makes a window, so that what the window loads and
 * saves stays in that folder. Tests that expect a box, or its absence, put a MessageBoxRecorder in
 * place first. Settings pass from one window to the next only through the stored files, which is
 * why several tests close one window and open another.
 */
#include "improc/ui/calibrate_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/paths.h"
#include "imagemodel/image_set_port.h"
#include "improc/ui/settings_pseudo_flat_dlg.h"
#include "platform/ui/choosers.h"
#include "shell/skyloom_dlg.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"

namespace {

using namespace platform::ui;
using varnu::test::MessageBoxRecorder;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;

// Compared whole with the recorded box text, so the dialog's wording and its line break must match
// this exactly.
constexpr const char* kSavedOk =
    "Settings saved OK\r\nIf you were intending to perform calibration, please add at least one "
    "image to the image list.";

// The image manager's list as a run sees it.
class ListedImages : public ImageSetPort {
 public:
  // Only the entries given here matter to a test: the other overrides report an idle set or do
  // nothing.
  explicit ListedImages(std::vector<RunImageEntry> entries) : entries_(std::move(entries)) {}
  std::vector<RunImageEntry> RunEntries() const override { return entries_; }
  bool IsAdding() const override { return false; }
  bool HasNewFiles() const override { return false; }
  void SetSessionActive(bool) override {}
  void ClearPendingAdd() override {}
  void ClearList() override {}
  bool AddFilesFromFolder(std::string_view, const std::vector<std::string>&, int) override {
    return false;
  }
  void PushObjectPositions(std::span<ImgFrame* const>) override {}

 private:
  std::vector<RunImageEntry> entries_;
};

// Creates and shows the dialog in one step. EXPECT is used because the ASSERT macros return from
// the function and cannot stand in a constructor. Without a main window the dialog is tested on
// its own.
struct Window {
  explicit Window(CSkyloomDlg* main = nullptr) : dlg(main, nullptr) {
    EXPECT_TRUE(dlg.Create());
    dlg.ShowWindow(SW_SHOW);
  }
  CCalibrateDlg dlg;
};

// The copy shared by all observatories. Its existence tells the tests whether a save took place.
std::filesystem::path CommonFile(const ScopedDataDir& data) {
  return data.path() / kCalibrationSettingsFile;
}

TEST(CalibrateUiTest, TemplatesShowTheirTextsWhole) {
  ScopedDataDir data;
  for (int id : {329, 543, 678}) varnu::test::ExpectTemplateTextsFit(id);
}

// All cases run in one window and build on each other, so their order is part of the test: each
// row lists what is enabled after its own command and all those before it.
TEST(CalibrateUiTest, ControlStatesFollowModesAndOptions) {
  ScopedDataDir data;
  Window w;
  EXPECT_EQ(w.dlg.GetWindowText(), "Image Calibration");
  EXPECT_EQ(w.dlg.GetPlacementVersion(), 0x20008);
  EXPECT_EQ(w.dlg.GetDlgItemText(1180), "1.00");
  EXPECT_EQ(w.dlg.GetDlgItemText(1181), "0.00");
  const std::vector<int> dependent = {1326, 1458, 1325, 1457, 1384, 1356,
                                      1134, 1010, 1392, 1617, 1180, 1181};
  struct Case {
    int command;
    std::set<int> enabled;  // of the dependent controls, after the command
  };
  // Command 0 sends nothing and checks the opening state. 1621 enables the bias pair 1326 and
  // 1458, 1616 adds the four dark controls, and 1466 takes away only the bias pair. 1867, 1383 and
  // 1385 are toggles: the first pass adds 1617, 1180 and 1181 one by one, the second removes them
  // in the same order and ends with nothing enabled.
  const Case cases[] = {
      {0, {}},
      {1621, {1326, 1458}},
      {1616, {1326, 1458, 1325, 1457, 1384, 1356}},
      {1466, {1325, 1457, 1384, 1356}},
      {1618, {1325, 1457, 1384, 1356}},
      {1465, {}},
      {1455, {1134, 1010, 1392}},
      {1620, {1134, 1010, 1392}},
      {1464, {}},
      {1867, {1617}},
      {1383, {1617, 1180}},
      {1385, {1617, 1180, 1181}},
      {1867, {1180, 1181}},
      {1383, {1181}},
      {1385, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    if (c.command) w.dlg.SendCommand(c.command);
    // The comparison works both ways: a dependent control missing from the row must be disabled,
    // not merely left untested.
    for (int id : dependent)
      EXPECT_EQ(w.dlg.GetDlgItem(id)->IsWindowEnabled(), c.enabled.count(id) == 1) << id;
  }
  // Radio buttons and checks show the record.
  for (int id : {1621, 1616, 1455, 1396, 1358, 1911, 1868}) w.dlg.SendCommand(id);
  // The toggles among these start unchecked, so one click checks each. 1621, 1616 and 1455 are
  // radio buttons of three separate groups and can all be on together.
  for (int id : {1621, 1616, 1455, 1396, 1358, 1911, 1868})
    EXPECT_EQ(w.dlg.IsDlgButtonChecked(id), BST_CHECKED) << id;
  // The other buttons of the three radio groups must have gone off, and so must the toggles that
  // the cases above clicked twice.
  for (int id : {1466, 1465, 1618, 1464, 1620, 1384, 1356, 1392, 1867, 1383, 1385})
    EXPECT_EQ(w.dlg.IsDlgButtonChecked(id), BST_UNCHECKED) << id;
  const CalibrationSettings& s = w.dlg.Settings();
  // Mode 1 is the single master file in all three groups; comparing them as a tuple shows all
  // three values if one is wrong.
  EXPECT_EQ(std::make_tuple(s.biasMode, s.darkMode, s.flatMode), std::make_tuple(1, 1, 1));
  EXPECT_TRUE(s.normalise && s.fixHotPixels && s.fixRowsColumns && s.invertPixels);
  EXPECT_FALSE(s.pseudoFlat || s.applyScaling || s.addPedestal || s.scaleDark);
}

// The paths are checked in the order bias, dark, flat, and the first empty one ends the check with
// a single box. In the second case both dark and flat are empty, yet only the dark message comes.
// A path counts only when its mode is on: the third case has no bias mode and goes straight to the
// dark folder. The test never creates "b.fit", so a name alone is enough to get past the bias
// check.
TEST(CalibrateUiTest, EmptyMasterPathsAreRefusedInOrder) {
  struct Case {
    std::vector<int> modes;
    std::string bias, dark, flat;
    const char* message;
  };
  const Case cases[] = {
      {{1621, 1616, 1455}, "", "", "", "Please specify path to bias frame"},
      {{1621, 1616, 1455}, "b.fit", "", "", "Please specify path to dark frame"},
      {{1618, 1620}, "", "", "", "Please specify path to a directory of dark frames"},
      {{1621, 1616, 1455}, "b.fit", "d.fit", "", "Please specify path to flat frame"},
      {{1620}, "", "", "", "Please specify path to a directory of flat frames"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ScopedDataDir data;
    MessageBoxRecorder boxes;
    Window w;
    for (int id : c.modes) w.dlg.SendCommand(id);
    w.dlg.SetDlgItemText(1326, c.bias);
    w.dlg.SetDlgItemText(1325, c.dark);
    w.dlg.SetDlgItemText(1134, c.flat);
    // Save Settings and OK share the check. A refusal leaves the window open, so the second button
    // can be tried in the same one; clearing the recorder keeps the expected count at one per
    // click.
    for (int button : {1619, 1002}) {
      w.dlg.SendCommand(button);
      ASSERT_EQ(boxes.boxes().size(), 1u);
      EXPECT_EQ(boxes.boxes()[0].text, c.message);
      EXPECT_EQ(boxes.boxes()[0].caption, "Error");
      EXPECT_TRUE(w.dlg.IsWindowVisible());
      EXPECT_FALSE(std::filesystem::exists(CommonFile(data)));
      boxes.clear();
    }
  }
}

// The first window lives in an inner block, so it is gone before the files are read and the second
// window is built from them.
TEST(CalibrateUiTest, SaveSettingsWritesBothFilesAndTheNextWindowShowsThem) {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  {
    Window w;
    // Picks a bias file, a folder of darks and a flat file, then switches on five options:
    // subtract bias from dark, pseudo flat, scaling, pedestal and pixel inversion.
    for (int id : {1621, 1618, 1455, 1384, 1867, 1383, 1385, 1868}) w.dlg.SendCommand(id);
    w.dlg.SetDlgItemText(1326, "/masters/bias.fit");
    w.dlg.SetDlgItemText(1325, "/masters/darks");
    w.dlg.SetDlgItemText(1134, "/masters/flat_r.fits");
    w.dlg.SetDlgItemText(1180, "0.85");
    // The fraction is meant to be lost: 12.7 is stored as 12.0, where rounding would give 13, and
    // the next window shows "12.00". The scaling factor 0.85 keeps its decimals.
    w.dlg.SetDlgItemText(1181, "12.7");
    w.dlg.SendCommand(1619);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_FALSE(w.dlg.IsWindow());
  }
  // The observatory check is never clicked here, yet the save writes both the common and the
  // observatory copy, byte for byte the same.
  EXPECT_EQ(ReadFileBytes(CommonFile(data)).size(), 4u + kCalibrationSettingsBytes);
  EXPECT_EQ(ReadFileBytes(CommonFile(data)),
            ReadFileBytes(GetObsDataPath(kCalibrationSettingsFile, true)));
  CalibrationSettings stored;
  ASSERT_TRUE(LoadCalibrationSettings(stored));
  EXPECT_EQ(stored.pedestal, 12.0);
  EXPECT_EQ(stored.scalingFactor, 0.85);
  // Starts from the defaults and sets only what was chosen above, so the whole-record comparison
  // also catches a field that changed without being asked to.
  CalibrationSettings expected;
  expected.biasMode = 1;
  expected.biasPath = "/masters/bias.fit";
  expected.darkMode = 2;
  expected.darkPath = "/masters/darks";
  expected.subtractBiasFromDark = true;
  expected.flatMode = 1;
  expected.flatPath = "/masters/flat_r.fits";
  expected.pseudoFlat = true;
  expected.applyScaling = true;
  expected.scalingFactor = 0.85;
  expected.addPedestal = true;
  expected.pedestal = 12.0;
  expected.invertPixels = true;
  EXPECT_EQ(stored, expected);

  Window again;
  EXPECT_EQ(again.dlg.Settings(), expected);
  EXPECT_EQ(again.dlg.GetDlgItemText(1325), "/masters/darks");
  EXPECT_EQ(again.dlg.GetDlgItemText(1180), "0.85");
  EXPECT_EQ(again.dlg.GetDlgItemText(1181), "12.00");
  EXPECT_EQ(again.dlg.IsDlgButtonChecked(1618), BST_CHECKED);
  EXPECT_TRUE(again.dlg.GetDlgItem(1617)->IsWindowEnabled());

  // Load Defaults refills the controls; only a save would store them.
  again.dlg.SendCommand(1130);
  EXPECT_EQ(again.dlg.Settings(), CalibrationSettings{});
  EXPECT_EQ(again.dlg.GetDlgItemText(1326), "");
  EXPECT_EQ(again.dlg.GetDlgItemText(1180), "1.00");
  EXPECT_EQ(again.dlg.IsDlgButtonChecked(1466), BST_CHECKED);
  // Cancel closes the window without a save, so the file must still hold the earlier record and
  // not the defaults just shown.
  again.dlg.SendCommand(1041);
  ASSERT_TRUE(LoadCalibrationSettings(stored));
  EXPECT_EQ(stored, expected);
}

// The flag has its own one-byte file, written by the click itself. Cancel therefore does not undo
// it, and the next window opens with the check set.
TEST(CalibrateUiTest, ObservatoryCheckWritesTheFlagFileAtOnce) {
  ScopedDataDir data;
  const auto flagFile = data.path() / "obs_settings_calibration.dat";
  {
    Window w;
    EXPECT_EQ(w.dlg.IsDlgButtonChecked(1205), BST_UNCHECKED);
    w.dlg.SendCommand(1205);
    EXPECT_EQ(w.dlg.IsDlgButtonChecked(1205), BST_CHECKED);
    EXPECT_EQ(ReadFileBytes(flagFile), std::vector<unsigned char>{1});
    w.dlg.SendCommand(1041);
  }
  Window shown;
  EXPECT_TRUE(shown.dlg.PerObservatory());
  EXPECT_EQ(shown.dlg.IsDlgButtonChecked(1205), BST_CHECKED);
  shown.dlg.SendCommand(1205);
  EXPECT_EQ(ReadFileBytes(flagFile), std::vector<unsigned char>{0});
  // Two clicks and a cancel have touched only the flag; the settings file was never written.
  EXPECT_FALSE(std::filesystem::exists(CommonFile(data)));
}

// OK saves in both cases. With an empty list it shows the info box and leaves the run fields at 0;
// with one image it shows no such box and sets run mode 11 and calibration mode 1.
TEST(CalibrateUiTest, OkStartsCalibrationOnlyWithImagesListed) {
  struct Case {
    bool listed;
    bool startsRun;
  };
  for (const Case& c : {Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(c.listed);
    ScopedDataDir data;
    MessageBoxRecorder boxes;
    CSkyloomDlg main;
    ListedImages images(c.listed ? std::vector<RunImageEntry>{{"/lights/a.fit", 64, 64}}
                                 : std::vector<RunImageEntry>{});
    main.imageSet = &images;
    // A run already holds the set, so the start goes no further than its busy test.
    main.runActive = true;
    Window w(&main);
    w.dlg.SendCommand(1002);
    EXPECT_FALSE(w.dlg.IsWindow());
    EXPECT_TRUE(std::filesystem::exists(CommonFile(data)));
    // Searches all recorded boxes instead of counting them, so a box from another source does not
    // upset the result.
    const bool savedOkShown =
        std::any_of(boxes.boxes().begin(), boxes.boxes().end(),
                    [](const auto& b) { return b.text == kSavedOk && b.caption == "Info"; });
    EXPECT_EQ(savedOkShown, !c.startsRun);
    // Both fields are set before the busy test stops the start, so they show that a run was asked
    // for although none takes place.
    EXPECT_EQ(main.runMode, c.startsRun ? 11 : 0);
    EXPECT_EQ(main.calibrationMode, c.startsRun ? 1 : 0);
    // main is declared before images and outlives it, so the pointer is cleared before the list
    // goes away. The busy mark is taken back too, since no run stands behind it.
    main.runActive = false;
    main.imageSet = nullptr;
  }
}

TEST(CalibrateUiTest, BrowseAsksForAFileOrAFolderByMode) {
  ScopedDataDir data;
  std::vector<ChooserRequest> seen;
  ChooserHandler previous = SetChooserHandler([&](const ChooserRequest& r) {
    seen.push_back(r);
    return std::optional<std::string>("/picked/" + std::to_string(seen.size()));
  });
  Window w;
  const std::string fits =
      "FITS Files (*.fit;*.fits;*.fts)|*.fit;*.fits;*.fts|All Files (*.*)|*.*||";
  struct Case {
    int mode, browse, edit;
    ChooserRequest::Kind kind;
    std::string title, filter;
  };
  const Case cases[] = {
      {1621, 1458, 1326, ChooserRequest::Kind::OpenFile, "", fits},
      {1616, 1457, 1325, ChooserRequest::Kind::OpenFile, "", fits},
      {1618, 1457, 1325, ChooserRequest::Kind::Folder, "Choose Directory", ""},
      {1455, 1010, 1134, ChooserRequest::Kind::OpenFile, "", fits},
      {1620, 1010, 1134, ChooserRequest::Kind::Folder, "Choose Directory", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.browse);
    // The mode comes first because it enables the browse button and decides between a file and a
    // folder.
    w.dlg.SendCommand(c.mode);
    w.dlg.SendCommand(c.browse);
    // Stops the test here if no request came, since back() on an empty vector is undefined.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().kind, c.kind);
    EXPECT_EQ(seen.back().title, c.title);
    EXPECT_EQ(seen.back().filter, c.filter);
    EXPECT_EQ(w.dlg.GetDlgItemText(c.edit), "/picked/" + std::to_string(seen.size()));
  }
  // The handler holds references to this test's locals, so it must be replaced before they go out
  // of scope.
  SetChooserHandler(previous);
}

TEST(CalibrateUiTest, PseudoFlatWindowIsOneChildClosedWithTheWindow) {
  ScopedDataDir data;
  CSkyloomDlg main;
  Window w(&main);
  // Counts afresh on each call by template id, so a second pseudo-flat window would show even if
  // PseudoFlat() returned only one.
  const auto open543 = [&] {
    return std::count_if(main.OpenDialogList.begin(), main.OpenDialogList.end(),
                         [](CMyDialog* d) { return d->GetTemplateId() == 543; });
  };
  // The pseudo-flat option must be on first, as button 1617 is disabled without it.
  w.dlg.SendCommand(1867);
  w.dlg.SendCommand(1617);
  ASSERT_NE(w.dlg.PseudoFlat(), nullptr);
  EXPECT_TRUE(w.dlg.PseudoFlat()->IsWindowVisible());
  EXPECT_EQ(w.dlg.PseudoFlat()->GetParentWindow(), &w.dlg);
  w.dlg.SendCommand(1617);
  EXPECT_EQ(open543(), 1);
  // Closing the parent must both release its child and take it off the main window's list of open
  // dialogs.
  w.dlg.SendCommand(1041);
  EXPECT_EQ(w.dlg.PseudoFlat(), nullptr);
  EXPECT_EQ(open543(), 0);
}

}  // namespace
