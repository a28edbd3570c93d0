// A user searches a loaded SOHO night for its comet from Tools > SOHO Comet Search, looks at the
// stages, and runs a batch over a folder of datasets.
#include "comets/ui/soho_dlg.h"

#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "comets/soho_test_night.h"
#include "imagemodel/img_frame.h"
#include "platform/cpu_count.h"
#include "platform/ui/controls.h"
#include "tests/menu_choice.h"
#include "tests/window_shot.h"
#include "tracker/synthetic_fits_set.h"
#include "viewer/ui/viewer_session_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace varnu::test;

// The frames are 720 seconds apart, which is 3600 / 720 = 5 per hour; the speed check below
// multiplies by that 5.
std::vector<std::string> WriteNight(const std::string& folder) {
  const SohoNight night;
  FitsFramesLayout layout;
  layout.frames = SohoNight::kFrames;
  layout.size = SohoNight::kSize.width;
  layout.interval = 720.0;
  return WriteFitsFrames(folder, night.pixels, layout, false);
}

// Index of a pixel in a frame stored row by row, widened before the multiplication.
std::size_t At(int x, int y) {
  return static_cast<std::size_t>(y) * SohoNight::kSize.width + x;
}

// Null when the menu choice opened no window, so callers assert on the result.
CSOHODlg* OpenFromMenu(Program& program) {
  ChooseMenuItem(program.window, "&Tools", "SOHO Comet Search");
  return program.window.SohoSearchWindow();
}

// Selecting in code does not notify the dialog, which takes the stage only from the notification,
// so it is sent by hand.
void ChooseStage(CSOHODlg& dlg, int stage) {
  dlg.Item<platform::ui::CComboBox>(CSOHODlg::kStage)->SetCurSel(stage);
  dlg.SendCommand(CSOHODlg::kStage, platform::ui::CBN_SELCHANGE);
}

// One session goes through the stages in turn on the same dialog and frames, so each run starts
// from what the one before it left.
TEST(SohoDlgUiTest, TheCometsTrackOnTheLoadedNightAndTheStages) {
  ViewerSession s(WriteNight);
  ASSERT_TRUE(s.viewer);
  // Frames are read only once loading has ended, with up to a minute allowed for it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !s.program.main.runActive; }, 60000));
  const SohoNight night;
  // A reference, so later checks see what the search writes into the frame; loaded is a copy from
  // before the first run.
  const ImgFrame& first = *s.program.main.runFrames.front();
  std::vector<std::uint16_t> loaded(first.pixels().begin(), first.pixels().end());
  // Column and row differ, so swapped axes or flipped rows would read another pixel.
  ASSERT_EQ(loaded[At(300, 700)], night.pixels[At(300, 700)]) << "rows as written";

  CSOHODlg* dlg = OpenFromMenu(s.program);
  ASSERT_TRUE(dlg);
  EXPECT_EQ(dlg->GetDlgItemText(CSOHODlg::kMinSpeed), "25.700000");
  EXPECT_EQ(dlg->Item<platform::ui::CComboBox>(CSOHODlg::kStage)->GetCurSel(), 2);
  ChooseStage(*dlg, kSohoTrackOutput);
  // With one track allowed, row 0 is the only row, and it must be the comet.
  dlg->SetDlgItemText(CSOHODlg::kMaxTracks, "1");
  dlg->SetDlgItemText(CSOHODlg::kInstances, "1");  // the default 4 may pass the CPUs here
  PressButton(*dlg, "Show In Image Viewer");
  ASSERT_EQ(dlg->Results().GetItemCount(), 1) << BoxTexts(s.boxes);
  const int x = std::stoi(dlg->Results().GetItemText(0, 3));
  const int y = std::stoi(dlg->Results().GetItemText(0, 4));
  // The listed X and Y are the track's first position, compared with the comet's place in the
  // first frame and allowed one pixel of distance.
  EXPECT_LE(std::hypot(x - night.comet[0].first, y - night.comet[0].second), 1.0);
  // A move of 6 and 4 pixels per frame is about 7.21 pixels; at 5 frames per hour that is about
  // 36.06 pixels/hr.
  EXPECT_NEAR(std::stod(dlg->Results().GetItemText(0, 2)), std::hypot(6.0, 4.0) * 5.0, 1.5);
  EXPECT_EQ(dlg->GetDlgItemText(CSOHODlg::kStatus), "Ready.");
  EXPECT_EQ(first.pixels()[At(x, y)], 1) << "the frame shows the track";
  EXPECT_EQ(LoadSohoSettings().maxTracks, 1) << "saved by the run";
  // Selecting the row starts the dialog's timer, which centres the viewer. The wait ends when the
  // first image becomes selected in the manager's list.
  dlg->Results().SetItemState(0, platform::ui::LVIS_SELECTED, platform::ui::LVIS_SELECTED);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return s.Manager().list().GetItemState(0, platform::ui::LVIS_SELECTED) != 0; }, 10000));
  EXPECT_TRUE(SaveWindowShot(*dlg->GetWidget(), "soho_comet_search"));

  // Clusters only: no track; then the raw frames as loaded.
  ChooseStage(*dlg, kSohoConsolidateClusters);
  PressButton(*dlg, "Show In Image Viewer");
  EXPECT_EQ(dlg->Results().GetItemCount(), 0);
  ChooseStage(*dlg, kSohoRawImages);
  PressButton(*dlg, "Show In Image Viewer");
  // The first run wrote into these frames, so equality shows that the raw stage puts the loaded
  // pixels back.
  EXPECT_TRUE(std::equal(loaded.begin(), loaded.end(), first.pixels().begin()));

  // Zero instances is refused before the search runs, and the box names the range up to this
  // machine's CPU count.
  dlg->SetDlgItemText(CSOHODlg::kInstances, "0");
  PressButton(*dlg, "Show In Image Viewer");
  ASSERT_FALSE(s.boxes.boxes().empty());
  EXPECT_EQ(s.boxes.boxes().back().text, "Number of instances must be in [1," +
                                             std::to_string(platform::UsableCpuCount()) + "]");
}

// Without a viewer the interactive run must stop at one message, while the batch needs only a
// folder and a program.
TEST(SohoDlgUiTest, WithoutTheViewerAndTheBatch) {
  ScopedDataDir data;
  TempDir dir;
  MessageBoxRecorder boxes;
  Program program;
  CSOHODlg* dlg = OpenFromMenu(program);
  ASSERT_TRUE(dlg);
  PressButton(*dlg, "Show In Image Viewer");
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text,
            "Please load the images for viewing.\r\n\"Action->View Images\" from the main menu");

  // Three sub-folders make three batch items, hence the three lines expected below.
  for (const char* name : {"a", "b", "c"}) fs::create_directories(dir.path() / name);
  // An old result file that a refused start must keep and an accepted one must remove.
  std::ofstream(dir.path() / "solution.csv") << "an earlier batch\n";
  const fs::path child = dir.path() / "child.sh";
  // The script takes the search program's place: each run appends one line, made of the last part
  // of its fifth argument and a fixed word, to the file named by its sixth.
  std::ofstream(child) << "#!/bin/sh\necho \"$(basename \"$5\"),Kreutz\" >> \"$6\"\n";
  fs::permissions(child, fs::perms::owner_all);
  dlg->SetProgram(child);
  dlg->SetDlgItemText(CSOHODlg::kDataPath, dir.str());
  // Settings that do not pass leave the directory's files alone.
  dlg->SetDlgItemText(CSOHODlg::kInstances, "1");
  // The timeout is the value refused here, since one instance fits any machine.
  dlg->SetDlgItemText(CSOHODlg::kTimeout, "0");
  PressButton(*dlg, "Begin Comet Search");
  EXPECT_EQ(boxes.boxes().back().text, "Please specify a timeout of at least 1 second");
  EXPECT_TRUE(fs::exists(dir.path() / "solution.csv"));
  dlg->SetDlgItemText(CSOHODlg::kTimeout, "30");
  PressButton(*dlg, "Begin Comet Search");
  EXPECT_EQ(boxes.boxes().back().caption, "Info");
  // Only the start of the text is compared, as the elapsed time varies.
  EXPECT_EQ(boxes.boxes().back().text.rfind("Processing complete.\r\nTime elapsed=[", 0), 0u);
  std::ifstream in(dir.path() / "solution.csv");
  std::ostringstream text;
  text << in.rdbuf();
  const std::string lines = text.str();
  EXPECT_EQ(lines.find("earlier"), std::string::npos) << "only this batch's lines";
  // One line per sub-folder: every instance ran once and none overwrote another's line.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 3);
  EXPECT_EQ(LoadSohoSettings().dataPath, dir.str());

  // A folder that does not exist is refused, and the message shows its path with the search
  // pattern added.
  dlg->SetDlgItemText(CSOHODlg::kDataPath, (dir.path() / "none").string());
  PressButton(*dlg, "Begin Comet Search");
  EXPECT_EQ(boxes.boxes().back().text,
            "Invalid search path, [" + (dir.path() / "none").string() + "/*]");
}

}  // namespace
