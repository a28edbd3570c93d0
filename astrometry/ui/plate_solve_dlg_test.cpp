/*
 * Drives the plate-solve window through its control ids and checks the controls, the settings
 * files, the message boxes and the log lines that follow. The Window fixture gives a test its own
 * data folder, image files and a loopback service that answers 404, so a run can go from start to
 * end but always fails to solve. Runs and removals use real threads, and the tests wait with
 * WaitUntil, which keeps serving the messages those threads send. The main window is only
 * recorded, so a test has to pass on the end of a run itself.
 */
#include "astrometry/ui/plate_solve_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "astrometry/plate_solve_state.h"
#include "astrometry/plate_solve_test_service.h"
#include "foundation/paths.h"
#include "imagemodel/fits_file.h"
#include "imagemodel/fits_test_files.h"
#include "shell/runs/recording_main_window.h"
#include "shell/skyloom_dlg.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"

namespace {

using namespace platform::ui;
using namespace varnu::test;

// Enabled together by narrowSearch. The position edit, 1327, is missing because it also depends on
// the position source, so the tests check it by itself.
constexpr int kSearchControls[] = {1884, 1326, 1885, 1883, 1646, 1376};
// Includes the mode label and combo box, 1791 and 1831, which the window enables by a rule of its
// own but which follow a run just the same with these settings.
constexpr int kRunControls[] = {1654, 1165, 1166, 1361, 1532, 1878, 1877, 1356, 1655,
                                1656, 1657, 1658, 1659, 1660, 1496, 1619, 1791, 1831};
// A run must leave these usable, above all 1002, which is the abort button by then.
constexpr int kAlwaysEnabled[] = {1206, 1661, 1478, 1002};

// The copy shared by all observatories; ObservatoryFile is the other one that a save writes.
std::filesystem::path CommonFile() {
  return GetObsDataPath(kPlateSolveSettingsFile, false);
}
std::filesystem::path ObservatoryFile() {
  return GetObsDataPath(kPlateSolveSettingsFile, true);
}

// The dialog is declared last and so destroyed first, while the main window, image set and data
// folder it uses still exist.
struct Window {
  ScopedDataDir data;
  ScriptedService service;  // every request answered 404
  MessageBoxRecorder boxes;
  TempDir dir;
  CSkyloomDlg main;
  RecordingMainWindow mainWindow{main};
  FakeImageSet set;
  int cleared = 0, refreshed = 0;
  std::unique_ptr<CPlateSolveDlg> dlg;

  explicit Window(const PlateSolveSettings* stored = nullptr, int images = 0) {
    // Written before a run can start, so that runs ask the loopback service.
    WriteBytes((data.path() / "service_hosts.txt").string(),
               "plate_solve_service=" + service.Service().BaseUrl() + "\n");
    // Has to happen before Open, because the dialog loads its settings while it is being created.
    if (stored) {
      EXPECT_TRUE(WritePlateSolveSettings(false, *stored));
    }
    for (int i = 0; i < images; ++i) {
      const std::string path = dir.str() + "/img" + std::to_string(i) + ".fits";
      // A small 16-bit image of 8 x 4 pixels with two WCS cards, which give the removal test
      // something to strip. The data is 32 values, matching 8 * 4.
      auto bytes = FitsHeaderBytes(ImageCards(
          16, 8, 4, {FitsCardText("CTYPE1", "'RA---TAN'"), FitsCardText("CRVAL1", "10.0")}));
      Append(bytes, FitsDataBytes(std::vector<std::int16_t>(32, std::int16_t(i))));
      WriteFileBytes(path, bytes);
      set.entries.push_back({path, 8, 4, 0.0, 0.0});
    }
    main.imageSet = &set;
    Open();
  }
  // Can be called again to reopen the window: the new dialog is built first, then the assignment
  // destroys the old one. The run state lives in main and carries over, which is how a window
  // opened during a run is tested.
  void Open() {
    PlateSolveWindowLinks links{[this] { ++cleared; }, [this] { ++refreshed; }};
    dlg = std::make_unique<CPlateSolveDlg>(&main, links);
    EXPECT_TRUE(dlg->Create());
    dlg->ShowWindow(SW_SHOW);
  }
  bool Checked(int id) const { return dlg->IsDlgButtonChecked(id) == BST_CHECKED; }
  bool Enabled(int id) const { return dlg->GetDlgItem(id)->IsWindowEnabled(); }
  std::string Text(int id) const { return dlg->GetDlgItemText(id); }
  // Gives an empty string when nothing is selected, so a failed selection shows up as a plain
  // mismatch.
  std::string Selected(int id) const {
    auto* combo = dlg->Item<CComboBox>(id);
    return combo->GetCurSel() < 0 ? "" : combo->GetLBText(combo->GetCurSel());
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& b : boxes.boxes()) texts.push_back(b.caption + ": " + b.text);
    return texts;
  }
  // Reads the file back, so it shows what was saved and not what the dialog holds.
  PlateSolveSettings Stored() const {
    PlateSolveSettings s;
    EXPECT_TRUE(ReadPlateSolveSettings(s));
    return s;
  }
};

TEST(PlateSolveUiTest, TextsFitTheirControls) {
  ScopedDataDir data;
  ExpectTemplateTextsFit(187);
  ExpectTemplateTextsFit(191);
}

// Start writes into the user's own files: the window says so before it is clicked.
TEST(PlateSolveUiTest, TheWindowSaysThatStartWritesIntoTheImageFiles) {
  Window w(nullptr, 2);
  CWnd* notice = w.dlg->GetDlgItem(1886);
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->IsWindowVisible());
  EXPECT_EQ(notice->GetWindowText(),
            "Start writes the solution into the header of each loaded image file; its pixels "
            "stay as they are.");
}

TEST(PlateSolveUiTest, ControlsShowTheStoredSettings) {
  // Narrow search with a typed position is the one combination that enables every search control,
  // the position edit included.
  PlateSolveSettings s;
  s.scaleLower = 0.456;
  s.scaleUpper = 12.0;
  s.extractMode = 2;
  s.downsample = 10;
  s.refImageChoice = 0;
  s.solveAll = true;
  s.narrowSearch = true;
  s.expectedSource = 1;
  s.expectedText = "10 00 00 +20 00 00";
  s.searchRadius = 7.25;
  Window w(&s);
  EXPECT_EQ(w.dlg->GetPlacementVersion(), 0x2000a);
  EXPECT_EQ(w.dlg->Item<CComboBox>(1831)->GetCount(), 3);
  // "Auto" and the factors 1 to 10 make 11 entries.
  EXPECT_EQ(w.dlg->Item<CComboBox>(1361)->GetCount(), 11);
  EXPECT_EQ(w.dlg->Item<CComboBox>(1532)->GetCount(), 4);
  // The edit shows two decimals, so 0.456 is rounded up.
  EXPECT_EQ(w.Text(1165), "0.46");
  EXPECT_EQ(w.Text(1166), "12.00");
  EXPECT_EQ(w.Text(1326), "7.25");
  EXPECT_EQ(w.Text(1327), "10 00 00 +20 00 00");
  EXPECT_EQ(w.Selected(1831), "Extended");
  EXPECT_EQ(w.Selected(1361), "10");
  EXPECT_EQ(w.Selected(1532), "Auto");
  EXPECT_FALSE(w.Checked(1877));
  EXPECT_TRUE(w.Checked(1356));
  EXPECT_TRUE(w.Checked(1376));
  EXPECT_FALSE(w.Checked(1646));
  EXPECT_EQ(w.Text(1002), "Start");
  for (int id : kRunControls) EXPECT_TRUE(w.Enabled(id)) << id;
  for (int id : kSearchControls) EXPECT_TRUE(w.Enabled(id)) << id;
  EXPECT_TRUE(w.Enabled(1327));
}

TEST(PlateSolveUiTest, SearchControlsFollowNarrowSearchAndThePositionSource) {
  // Starts from the defaults: narrow search on, with the position taken from the header.
  Window w;
  EXPECT_TRUE(w.Checked(1646));
  for (int id : kSearchControls) EXPECT_TRUE(w.Enabled(id)) << id;
  EXPECT_FALSE(w.Enabled(1327));
  w.dlg->SendCommand(1376);
  EXPECT_EQ(w.dlg->Settings().expectedSource, 1);
  EXPECT_TRUE(w.Checked(1376));
  EXPECT_TRUE(w.Enabled(1327));
  // Turning narrow search off must disable the position edit too, although the source is still the
  // input.
  w.dlg->SendCommand(1356);
  EXPECT_FALSE(w.dlg->Settings().narrowSearch);
  EXPECT_FALSE(w.Checked(1356));
  for (int id : kSearchControls) EXPECT_FALSE(w.Enabled(id)) << id;
  EXPECT_FALSE(w.Enabled(1327));
  // The radio button is disabled at this point, but the command still reaches its handler. With
  // narrow search on again, the position edit therefore stays disabled.
  w.dlg->SendCommand(1646);
  w.dlg->SendCommand(1356);
  EXPECT_TRUE(w.Enabled(1326));
  EXPECT_FALSE(w.Enabled(1327));
  w.dlg->SendCommand(1877);
  // The box is inverted: unchecking "only reference" turns solveAll on.
  EXPECT_TRUE(w.dlg->Settings().solveAll);
  EXPECT_FALSE(w.Checked(1877));
}

TEST(PlateSolveUiTest, SaveValidatesInOrderAndWritesBothCopies) {
  struct Case {
    const char *lower, *upper;
    int downsample;
    const char* box;
  };
  // The first two rows lie just outside the limits 0.01 and 90000. The third has a bad upper bound
  // and no selected factor, and only the bound is reported, which proves the order. In the fourth,
  // 90000 passes as a limit, so the missing factor is reached. The last row is valid.
  const Case cases[] = {
      {"0.005", "10", 0, "Please specify a realistic value for the lower-bound pixel scale"},
      {"90001", "10", 0, "Please specify a realistic value for the lower-bound pixel scale"},
      {"0.5", "0.001", -1, "Please specify a realistic value for the upper-bound pixel scale"},
      {"0.5", "90000", -1, "Please choose a valid downsample factor"},
      {"90000", "90000", 4, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lower) + " " + c.upper);
    Window w;
    w.dlg->SetDlgItemText(1165, c.lower);
    w.dlg->SetDlgItemText(1166, c.upper);
    w.dlg->Item<CComboBox>(1361)->SetCurSel(c.downsample);
    w.dlg->SendCommand(1619);
    if (c.box) {
      EXPECT_EQ(w.BoxTexts(), std::vector<std::string>{std::string("Error: ") + c.box});
      // A refused save must leave no file behind and keep the window open.
      EXPECT_FALSE(std::filesystem::exists(CommonFile()));
      EXPECT_TRUE(w.dlg->IsWindow());
      continue;
    }
    EXPECT_TRUE(w.BoxTexts().empty());
    EXPECT_FALSE(w.dlg->IsWindow());
    // The observatory copy is written even though the per-observatory flag is off.
    EXPECT_FALSE(w.dlg->PerObservatory());
    EXPECT_EQ(w.Stored().scaleLower, 90000.0);
    EXPECT_EQ(w.Stored().downsample, 4);
    ASSERT_TRUE(std::filesystem::exists(ObservatoryFile()));
    EXPECT_EQ(ReadFileBytes(ObservatoryFile()), ReadFileBytes(CommonFile()));
  }
}

TEST(PlateSolveUiTest, DefaultsShowTheDefaultRecordWithoutSaving) {
  PlateSolveSettings s;
  s.scaleLower = 3.0;
  s.downsample = 6;
  s.narrowSearch = false;
  s.expectedText = "1 2";
  s.refImageChoice = 3;
  Window w(&s);
  // Compared as bytes after the window is closed, to show that neither Defaults nor closing
  // without Save touches the file.
  const auto before = ReadFileBytes(CommonFile());
  w.dlg->SendCommand(1478);
  EXPECT_EQ(w.dlg->Settings(), PlateSolveSettings{});
  EXPECT_EQ(w.Text(1165), "0.20");
  EXPECT_EQ(w.Selected(1361), "Auto");
  // The default choice is index 1, not "Auto" at index 0.
  EXPECT_EQ(w.Selected(1532), "First");
  EXPECT_TRUE(w.Checked(1356));
  EXPECT_EQ(w.Text(1327), "");
  w.dlg->DestroyWindow();
  EXPECT_EQ(ReadFileBytes(CommonFile()), before);
}

TEST(PlateSolveUiTest, PerObservatoryBoxWritesItsFlagAtOnce) {
  Window w;
  w.dlg->SendCommand(1206);
  EXPECT_TRUE(w.Checked(1206));
  EXPECT_EQ(ReadObsFlag(kPlateSolveSettingsFile), 1);
  // A new window has to find the flag on disk, as no save took place in between.
  w.Open();
  EXPECT_TRUE(w.dlg->PerObservatory());
  w.dlg->SendCommand(1206);
  EXPECT_EQ(ReadObsFlag(kPlateSolveSettingsFile), 0);
}

TEST(PlateSolveUiTest, StartWithoutImagesOrWhileBusyStartsNothing) {
  Window w;
  w.dlg->SendCommand(1002);
  EXPECT_EQ(w.mainWindow.plateSolveLines, std::vector<std::string>{"No images loaded"});
  // Settings are saved before the images are checked, so the file exists although nothing started.
  EXPECT_TRUE(std::filesystem::exists(CommonFile()));
  EXPECT_FALSE(w.main.EnsurePlateSolveState().busy);

  Window busy(nullptr, 1);
  busy.main.EnsurePlateSolveState().busy = true;
  // Makes sure the click is taken as a start. With "Abort" on the button it would only set the
  // abort flag, and the refusal by the busy state would not be tested.
  busy.dlg->SetDlgItemText(1002, "Start");
  busy.dlg->SendCommand(1002);
  EXPECT_EQ(busy.BoxTexts(),
            std::vector<std::string>{"Error: Plate solving in progress; please wait"});
  EXPECT_EQ(busy.Text(1002), "Start");
  busy.main.EnsurePlateSolveState().busy = false;
}

TEST(PlateSolveUiTest, StartRunsUntilTheEndAndAbortOnlyAsksTheRunToStop) {
  PlateSolveSettings s;
  s.downsample = 2;
  s.extractMode = 2;
  s.refImageChoice = 3;
  // With two images, the choice "Last" must come out as the zero-based index 1 in the log.
  Window w(&s, 2);
  PlateSolveState& state = w.main.EnsurePlateSolveState();
  w.dlg->SendCommand(1002);
  EXPECT_TRUE(state.busy);
  EXPECT_EQ(w.Text(1002), "Abort");
  for (int id : kRunControls) EXPECT_FALSE(w.Enabled(id)) << id;
  for (int id : kSearchControls) EXPECT_FALSE(w.Enabled(id)) << id;
  for (int id : kAlwaysEnabled) EXPECT_TRUE(w.Enabled(id)) << id;
  // Waits for the finish notice while serving the run's messages; only then is the thread joined.
  platform::WaitUntil([&] {
    const auto& kinds = w.mainWindow.plateSolveKinds;
    return !kinds.empty() && kinds.back() == kPlateSolveRunFinished;
  });
  state.runThread.join();
  // Said before the run writes anything.
  EXPECT_EQ(w.mainWindow.plateSolveLines.at(0),
            "The solution is written into the header of each image; the pixels stay as they are");
  EXPECT_EQ(w.mainWindow.plateSolveLines.at(2), "Index of reference image=[1]");

  // The window of a run still under way shows Abort; a click only sets the abort flag.
  w.Open();
  // The run's thread has ended, but busy stays set until the state's OnRunFinished is called
  // below, so to the new window the run is still going.
  EXPECT_EQ(w.Text(1002), "Abort");
  EXPECT_FALSE(w.Enabled(1619));
  w.dlg->SendCommand(1002);
  EXPECT_TRUE(state.abortRequested);
  EXPECT_TRUE(state.busy);

  // Does what the main window would do at the end of a run; the callback reaches the reopened
  // dialog.
  state.OnRunFinished([&] { w.dlg->OnRunFinished(); });
  EXPECT_FALSE(state.busy);
  EXPECT_EQ(w.Text(1002), "Start");
  for (int id : kRunControls) EXPECT_TRUE(w.Enabled(id)) << id;
  // The end of the run, and why it failed.
  const auto& lines = w.mainWindow.plateSolveLines;
  // Guards the index size() - 2, which would wrap around on a shorter list.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "Plate solving failed.");
  EXPECT_TRUE(lines.back().starts_with("Reason: ")) << lines.back();
  // The run asked the loopback service of the settings, never an outside host.
  EXPECT_NE(lines.back().find(w.service.Service().Endpoint()), std::string::npos) << lines.back();
}

TEST(PlateSolveUiTest, RemoveWcsStripsEveryImageOnItsThread) {
  Window none;
  none.dlg->SendCommand(1496);
  EXPECT_EQ(none.mainWindow.plateSolveLines, std::vector<std::string>{"No images loaded"});

  Window w(nullptr, 2);
  w.dlg->SendCommand(1496);
  // Disabled at once by the click; the next command is sent straight to the handler to reach its
  // own check.
  EXPECT_FALSE(w.Enabled(1496));
  // The removal's first log line waits for this thread, so it is still running here.
  w.dlg->SendCommand(1496);
  EXPECT_EQ(w.BoxTexts(),
            std::vector<std::string>{"Error: WCS removal already in progress -- please wait"});
  // Nor does a run start while the files are being rewritten.
  w.dlg->SendCommand(1002);
  // The start is dropped silently, before any saving or logging, so it adds neither a box nor a
  // log line.
  EXPECT_FALSE(w.main.EnsurePlateSolveState().busy);
  EXPECT_EQ(w.Text(1002), "Start");
  // The thread posts its message before it clears the flag, so either can be seen first and the
  // wait covers both.
  platform::WaitUntil([&] { return !w.dlg->RemovingWcs() && w.refreshed == 1; });
  EXPECT_TRUE(w.Enabled(1496));
  const auto& lines = w.mainWindow.plateSolveLines;
  // The window logs the first and the last line; the two between come from stripping the images.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines.front(), "Removing WCS information...");
  EXPECT_EQ(lines.back(), "WCS information has been removed from the images");
  for (const auto& entry : w.set.entries) {
    FitsFile header;
    ASSERT_TRUE(header.Read(entry.path, false));
    EXPECT_FALSE(header.Lookup("CTYPE1"));
  }

  // One file that cannot be read makes the whole removal count as failed, but the image list is
  // still refreshed. It also shows that a second removal can follow a finished one.
  w.set.entries.push_back({w.dir.str() + "/missing.fits", 8, 4, 0.0, 0.0});
  w.dlg->SendCommand(1496);
  platform::WaitUntil([&] { return !w.dlg->RemovingWcs() && w.refreshed == 2; });
  EXPECT_EQ(w.mainWindow.plateSolveLines.back(), "Failed to remove WCS information");
}

TEST(PlateSolveUiTest, ClearLogReachesTheProgressWindow) {
  Window w;
  w.dlg->SendCommand(1661);
  // The window only calls its link and has no log of its own to empty.
  EXPECT_EQ(w.cleared, 1);
}

}  // namespace
