/*
 * Drives the image evaluation settings window by control texts and command ids, and checks its
 * settings in memory, the bytes of its settings file and the message boxes. A case takes a scratch
 * data folder, writes a settings file into it where one is needed, and only then builds the
 * window, which fills itself from that file. Commands 1042, 1041 and 1002 save, cancel and
 * confirm; 1838 restores the defaults.
 */
#include "tracker/ui/eval_images_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/menu.h"
#include "shell/runs/recording_main_window.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"
#include "tracker/synthetic_fits_set.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::ui;
using varnu::test::MessageBoxRecorder;
using varnu::test::Put;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;

constexpr int kThreads = 1361;
constexpr int kAbortChecks[] = {1356, 1357, 1358};
constexpr const char* kInfoText =
    "Settings saved OK\r\nIf you were intending to perform evaluation, please add at least one "
    "image to the list.";

fs::path SettingsFile(const ScopedDataDir& data) {
  return data.path() / "settings_eval_images.dat";
}

// A stored file off every default, with its own bytes in the reserved tail.
std::vector<unsigned char> StoredFile(std::int32_t numThreads) {
  // The file is a 4-byte number followed by a 120-byte record, so the offsets below are 4 plus the
  // place in the record. Bytes that are not set, such as 53 to 55 of the record, stay zero.
  std::vector<unsigned char> b(4 + 120, 0);
  Put<std::int32_t>(b, 0, 0x20001);
  // Three limits do not survive the shown precision: 3.456 is shown as 3.46, 70.4 as 70 and 30.6
  // as 31, which tells rounding from truncation.
  const double limits[] = {2.5, 3.456, 70.4, 30.6, 0.75, 1.5};
  for (int i = 0; i < 6; ++i) Put<double>(b, 4 + 8 * i, limits[i]);
  const unsigned char flags[] = {0, 0, 0, 1, 0};  // header, allow abort, PS, SM, IS
  for (int i = 0; i < 5; ++i) b[4 + 48 + i] = flags[i];
  Put<std::int32_t>(b, 4 + 56, numThreads);
  Put<double>(b, 4 + 64, 7.5);
  // Each tail byte holds its own offset, so a byte that is lost or moved on saving shows up in a
  // comparison.
  for (int i = 72; i < 120; ++i) b[4 + i] = static_cast<unsigned char>(i);
  return b;
}

// Members are built in this order and destroyed in reverse: the boxes are recorded before any
// window exists, and the dialog, which is given a pointer to main, goes first.
struct Window {
  MessageBoxRecorder boxes;
  CSkyloomDlg main;
  RecordingMainWindow recorder{main};
  FakeImageSet set;
  CEvalImagesDlg dlg;

  explicit Window(int processors = 16, bool settingsOnly = false) : dlg(&main, processors) {
    main.imageSet = &set;
    dlg.SetSettingsOnly(settingsOnly);
    EXPECT_TRUE(dlg.Create());
    dlg.ShowWindow(SW_SHOW);
  }
  CComboBox& Threads() { return *dlg.Item<CComboBox>(kThreads); }
  // In Win32 a selection made from code raises no CBN_SELCHANGE, so the notification is sent by
  // hand; without it the dialog would not learn of the pick.
  void Pick(int index) {
    Threads().SetCurSel(index);
    dlg.SendCommand(kThreads, CBN_SELCHANGE);
  }
  // True only if all three checks are in the asked state. With two enabled and one greyed, both
  // AbortChecksEnabled(true) and AbortChecksEnabled(false) fail.
  bool AbortChecksEnabled(bool enabled) {
    for (int id : kAbortChecks)
      if (dlg.GetDlgItem(id)->IsWindowEnabled() != enabled) return false;
    return true;
  }
};

TEST(EvalImagesUiTest, TextsFitTheirControls) {
  ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(687);
}

TEST(EvalImagesUiTest, FillShowsTheStoredRecordAndAllowAbortGreysTheAbortChecks) {
  ScopedDataDir data;
  varnu::test::WriteFileBytes(SettingsFile(data), StoredFile(4));
  Window w;
  const std::pair<int, const char*> shown[] = {
      {1324, "2.50"}, {1325, "3.46"}, {1326, "70"},   {1327, "31"},
      {1328, "0.75"}, {1329, "1.50"}, {1330, "7.50"},
  };
  for (auto [id, text] : shown) EXPECT_EQ(w.dlg.GetDlgItemText(id), text) << id;
  const std::pair<int, int> checks[] = {
      {1204, BST_UNCHECKED}, {1205, BST_UNCHECKED}, {1356, BST_UNCHECKED},
      {1357, BST_CHECKED},   {1358, BST_UNCHECKED},
  };
  for (auto [id, state] : checks) EXPECT_EQ(w.dlg.IsDlgButtonChecked(id), state) << id;
  EXPECT_TRUE(w.AbortChecksEnabled(false));

  // A click flips its flag in the window's settings at once, without a save: allow abort was
  // stored as 0 and is now 1, and the three abort checks follow.
  w.dlg.SendCommand(1205);
  EXPECT_TRUE(w.dlg.Settings().Allow_Abort);
  EXPECT_TRUE(w.AbortChecksEnabled(true));
  w.dlg.SendCommand(1356);
  w.dlg.SendCommand(1204);
  EXPECT_TRUE(w.dlg.Settings().Abort_PS);
  EXPECT_TRUE(w.dlg.Settings().Update_FITS_Header);
  EXPECT_EQ(w.dlg.IsDlgButtonChecked(1356), BST_CHECKED);
  // Clearing it again greys the three and keeps what they hold.
  w.dlg.SendCommand(1205);
  EXPECT_TRUE(w.AbortChecksEnabled(false));
  EXPECT_TRUE(w.dlg.Settings().Abort_PS && w.dlg.Settings().Abort_SM);
  EXPECT_FALSE(w.dlg.Settings().Abort_IS);
  EXPECT_EQ(w.dlg.IsDlgButtonChecked(1357), BST_CHECKED);
}

// The list offers 1 to min(processors, 8); a stored count above it shows the last item and is
// kept until an item is picked.
TEST(EvalImagesUiTest, ThreadListFollowsTheProcessorsAndKeepsAStoredCountUntilAPick) {
  // 16 processors are cut to 8 items, and a stored 12 selects the last, index 7. With 2 processors
  // a stored 3 selects index 1. A stored 5 fits into 8 items and selects its own place, index 4.
  const struct {
    int processors, stored, items, selected;
  } cases[] = {{16, 12, 8, 7}, {2, 3, 2, 1}, {8, 5, 8, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.processors << " processors, stored " << c.stored);
    ScopedDataDir data;
    varnu::test::WriteFileBytes(SettingsFile(data), StoredFile(c.stored));
    Window w(c.processors);
    ASSERT_EQ(w.Threads().GetCount(), c.items);
    EXPECT_EQ(w.Threads().GetLBText(0), "1");
    EXPECT_EQ(w.Threads().GetLBText(c.items - 1), std::to_string(c.items));
    EXPECT_EQ(w.Threads().GetCurSel(), c.selected);
    // Saving without a pick has to write the stored number back, 12 in the first case, and not the
    // 8 that the list shows.
    w.dlg.SendCommand(1042);
    EXPECT_EQ(LoadEvalImagesSettings().numThreads, c.stored);

    Window again(c.processors);
    again.Pick(1);
    EXPECT_EQ(again.dlg.Settings().numThreads, 2);
    again.dlg.SendCommand(1042);
    EXPECT_EQ(LoadEvalImagesSettings().numThreads, 2);
  }
}

TEST(EvalImagesUiTest, SaveWritesTheEditsLenientlyAndKeepsTheReservedBytes) {
  ScopedDataDir data;
  const std::vector<unsigned char> stored = StoredFile(6);
  varnu::test::WriteFileBytes(SettingsFile(data), stored);
  Window w;
  w.dlg.SetDlgItemText(1324, "1.75");
  w.dlg.SetDlgItemText(1325, "abc");   // no number: 0
  w.dlg.SetDlgItemText(1326, " 55x");  // the leading number
  w.dlg.SetDlgItemText(1327, "-3");    // no range applies
  w.dlg.SetDlgItemText(1330, "0");     // saved as typed
  w.dlg.SendCommand(1205);
  w.dlg.SendCommand(1042);
  EXPECT_FALSE(w.dlg.IsWindow());
  EXPECT_TRUE(w.boxes.boxes().empty());

  const std::vector<unsigned char> written = ReadFileBytes(SettingsFile(data));
  ASSERT_EQ(written.size(), 124u);
  // Starting from the stored bytes makes the comparison cover what was not edited: the leading
  // number, the thread count of 6, the gaps and the tail. The unedited limits 0.75 and 1.5 are
  // exact at two decimals, so a trip through their text does not change them.
  std::vector<unsigned char> expected = stored;
  Put<double>(expected, 4 + 0, 1.75);
  Put<double>(expected, 4 + 8, 0.0);
  Put<double>(expected, 4 + 16, 55.0);
  Put<double>(expected, 4 + 24, -3.0);
  expected[4 + 49] = 1;
  Put<double>(expected, 4 + 64, 0.0);
  EXPECT_EQ(written, expected);
  const EvalImagesSettings back = LoadEvalImagesSettings();
  EXPECT_DOUBLE_EQ(back.T1_SM, 55.0);
  EXPECT_DOUBLE_EQ(back.Target_SNR, 10.0);  // the reader's rule for an SNR of 0
}

TEST(EvalImagesUiTest, RestoreDefaultsFillsWithoutSavingAndCancelSavesNothing) {
  ScopedDataDir data;
  const std::vector<unsigned char> stored = StoredFile(1);
  varnu::test::WriteFileBytes(SettingsFile(data), stored);
  Window w(4);
  w.dlg.SendCommand(1838);
  const std::pair<int, const char*> shown[] = {
      {1324, "1.20"}, {1325, "1.80"}, {1326, "60"},    {1327, "25"},
      {1328, "0.50"}, {1329, "1.10"}, {1330, "10.00"},
  };
  for (auto [id, text] : shown) EXPECT_EQ(w.dlg.GetDlgItemText(id), text) << id;
  for (int id : {1204, 1205, 1356, 1357, 1358})
    EXPECT_EQ(w.dlg.IsDlgButtonChecked(id), BST_CHECKED);
  EXPECT_TRUE(w.AbortChecksEnabled(true));
  EXPECT_EQ(w.Threads().GetCount(), 4);
  EXPECT_EQ(w.Threads().GetCurSel(), 2);
  // Compared while the window is still open, which shows that restoring the defaults does not
  // write by itself.
  EXPECT_EQ(ReadFileBytes(SettingsFile(data)), stored);
  w.dlg.SetDlgItemText(1324, "9");
  w.dlg.SendCommand(1041);
  EXPECT_FALSE(w.dlg.IsWindow());
  EXPECT_EQ(ReadFileBytes(SettingsFile(data)), stored);
}

// OK saves first; then settings-only closes, no image closes after the Info box, a busy
// program shows its own box, and otherwise the evaluation starts with the window left open.
TEST(EvalImagesUiTest, OkSavesThenClosesOrStartsTheEvaluation) {
  const struct {
    const char* name;
    bool settingsOnly, images, adding;
    const char* box;
    bool open;
    int runMode;
  } cases[] = {
      {"no image", false, false, false, kInfoText, false, 0},
      {"settings only", true, true, false, nullptr, false, 0},
      {"files being added", false, true, true, "Files are being added -- please wait", true, 0},
      {"images", false, true, false, "The first image must be plate solved", true, 19},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedDataDir data;
    varnu::test::TempDir dir;
    Window w(8, c.settingsOnly);
    if (c.images)
      w.set.SetFiles(WriteSyntheticFits(dir.str(), {.frames = 2, .size = 32}, false), 32, 32);
    w.set.adding = c.adding;
    // This edit is what proves the save: 0.25 must be in the file in all four cases, also when no
    // run starts.
    w.dlg.SetDlgItemText(1328, "0.25");
    w.dlg.SendCommand(1002);
    // Only the last case starts a run. Its two synthetic images are not plate solved, so the run
    // brings up the error box, which must have arrived before the boxes are counted.
    if (c.runMode) w.recorder.WaitForRunEnd();
    w.set.adding = false;
    EXPECT_DOUBLE_EQ(LoadEvalImagesSettings().T1_IS, 0.25);
    EXPECT_EQ(w.dlg.IsWindow(), c.open);
    EXPECT_EQ(w.main.runMode, c.runMode);
    ASSERT_EQ(w.boxes.boxes().size(), c.box ? 1u : 0u);
    if (!c.box) continue;
    EXPECT_EQ(w.boxes.boxes()[0].text, c.box);
    // The table holds the same pointer as kInfoText, so comparing addresses is enough to pick the
    // caption.
    EXPECT_EQ(w.boxes.boxes()[0].caption, c.box == kInfoText ? "Info" : "Error");
  }
}

TEST(EvalImagesUiTest, MenuCommandOpensANewWindowInPlaceOfTheOpenOne) {
  ScopedDataDir data;
  Program p;
  EXPECT_TRUE(p.window.GetMenu()->IsMenuItemEnabled(33623));
  p.window.SendCommand(33623);
  CEvalImagesDlg* first = p.window.EvalImages();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_EQ(first->GetWindowText(), "Evaluate Images");
  // An unsaved edit marks the first window. The second command must give a window without it,
  // showing the default 1.20, as no settings file exists.
  first->SetDlgItemText(1324, "9");
  p.window.SendCommand(33623);
  ASSERT_NE(p.window.EvalImages(), nullptr);
  EXPECT_TRUE(p.window.EvalImages()->IsWindowVisible());
  EXPECT_EQ(p.window.EvalImages()->GetDlgItemText(1324), "1.20");
  QApplication::processEvents();
  EXPECT_TRUE(varnu::test::SaveWindowShot(*p.window.EvalImages()->GetWidget(), "eval_images"));
}

}  // namespace
