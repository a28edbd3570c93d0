// The PHEMU Photometry window as a user runs it: two frames of a folder of eight loaded and
// viewed, the target, reference and sky region marked in the viewer, every FITS file of the
// folder measured, and the "TARGET" and "REF" sets in the Photometry Sets window in time order.

#include "photometry/ui/phemu_photometry_dlg.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <fstream>

#include "photometry/phemu_test_frames.h"
#include "photometry/ui/photometry_dlg.h"
#include "platform/ui/choosers.h"
#include "platform/ui/shell_open.h"
#include "shell/ui/skyloom_wnd.h"
#include "tests/menu_choice.h"
#include "tests/template_checks.h"
#include "tests/window_shot.h"
#include "viewer/ui/img_view_ctrl.h"
#include "viewer/ui/viewer_session_fixture.h"

namespace {

using namespace varnu::test;

constexpr int kTargetApply = 1010, kReferenceApply = 1012, kSkyApply = 1977, kProcessAll = 1867,
              kBatchSize = 1180, kGenerate = 1775, kTargetGoTo = 1976, kReferenceGoTo = 1011;

// The base class gets a function that fills the session's folder and returns the paths to load, so
// the files are on disk before the constructor body uses the viewer. The body then sets the
// observatory and opens the window through the menu, as a user would.
struct EventNight : ViewerSession {
  EventNight()
      : ViewerSession([](const std::string& folder) {
          std::vector<std::string> loaded;
          for (int k = 0; k < 8; ++k) {
            // File names run against time: k = 0, the earliest frame, becomes event_7.fits and k =
            // 7 becomes event_0.fits. A run that kept name order would therefore fail the time
            // checks on the sets.
            const auto path =
                std::filesystem::path(folder) / ("event_" + std::to_string(7 - k) + ".fits");
            WriteFits(path, kPhemuFrameWidth, kPhemuFrameHeight, kPhemuFirstTime + 60.0 * k,
                      EventFrame(k));
            // The two loaded frames are those of the dip, so the frames at normal brightness have
            // to come from the folder.
            if (k == 3 || k == 4) loaded.push_back(path.string());
          }
          // This image of another size and the text file below share the folder with the eight
          // frames. The sets must still end with 8 entries each, so neither may add one.
          WriteFits(std::filesystem::path(folder) / "other_size.fits", 50, 40, kPhemuFirstTime,
                    std::vector<std::uint16_t>(50 * 40, 600));
          std::ofstream(std::filesystem::path(folder) / "notes.txt") << "not an image\n";
          // The paths were added as event_4.fits (k = 3) and event_3.fits (k = 4); reversed,
          // event_3.fits comes first and the loaded images are in name order, not time order.
          std::reverse(loaded.begin(), loaded.end());  // frame 3 first
          return loaded;
        }) {
    // Without a viewer dlg stays null, which each test using this fixture asserts against before
    // going on.
    if (!viewer) return;
    program.main.activeObservatoryFlag = true;
    program.main.observatory.mpcCode = "X01";
    program.main.observatory.timing.dateObsReference = 1;  // header times mark the middle
    ChooseMenuItem(*viewer, "&Photometry", "PHEMU Photometry");
    dlg = program.window.PhemuPhotometry();
  }
  // An ASSERT here leaves only this helper, not the calling test. The enabled check comes first
  // because a mouse click on a disabled button would do nothing and the cause would show only
  // later.
  void Click(int id) {
    auto* button = qobject_cast<QAbstractButton*>(dlg->GetDlgItem(id)->GetWidget());
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled()) << id;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // The window takes the mark from the viewer's centre when the button is pressed, so the centre
  // has to be set before the click.
  void Mark(int id, int x, int y) {
    viewer->centreX = x;
    viewer->centreY = y;
    Click(id);
  }
  CPhemuPhotometryDlg* dlg = nullptr;
};

TEST(PhemuPhotometryDlgUiTest, TemplateTextsFit) {
  ScopedDataDir data;
  ExpectTemplateTextsFit(CPhemuPhotometryDlg::kTemplate);
}

TEST(PhemuPhotometryDlgUiTest, AFolderOfEightFramesBecomesTargetAndReferenceSets) {
  EventNight n;
  ASSERT_NE(n.dlg, nullptr);
  EXPECT_EQ(n.dlg->GetWindowText(), "PHEMU Photometry");
  PressButton(*n.dlg, "Export CSV...");
  EXPECT_EQ(n.boxes.boxes().back().text, "No measurements to export.");
  // A reference without a target is refused, so the same mark is made again once the target is
  // set.
  n.Mark(kReferenceApply, 70, 50);
  EXPECT_EQ(n.boxes.boxes().back().text, "Please set the target first.");

  n.Mark(kTargetApply, 33, 40);
  n.Mark(kReferenceApply, 70, 50);
  // The rectangle is written straight into the viewer's selection box in place of a mouse drag,
  // and has to be there before the sky button reads it.
  SelectionBox& box = n.viewer->View().Box();
  box.startX = 5;
  box.startY = 5;
  box.endX = 15;
  box.endY = 15;
  n.Click(kSkyApply);
  EXPECT_EQ(n.dlg->GetDlgItemText(1324), "SET");
  n.Click(kProcessAll);
  // 0.05 lies below the 0.1 GB minimum, so this press must end in the message and start no run.
  n.dlg->SetDlgItemText(kBatchSize, "0.05");
  PressButton(*n.dlg, "Generate Measurements");
  EXPECT_EQ(n.boxes.boxes().back().text, "Max size must be at least 0.1 GB");
  n.dlg->SetDlgItemText(kBatchSize, "0.1");
  // The count is taken just before the valid run, so the comparison after it shows that the run
  // raised no message box.
  const std::size_t boxes = n.boxes.boxes().size();
  PressButton(*n.dlg, "Generate Measurements");
  // The wait keeps the event loop turning, which the window needs to learn that its worker thread
  // is done. Both the running flag and the button's caption must be back before the results are
  // read.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return !n.dlg->Running() && n.dlg->GetDlgItemText(kGenerate) == "Generate Measurements";
      },
      60000));
  EXPECT_EQ(n.boxes.boxes().size(), boxes) << BoxTexts(n.boxes);

  CPhotometryDlg* sets = n.program.window.Photometry();
  ASSERT_NE(sets, nullptr);
  ASSERT_EQ(sets->Session().sets.size(), 2u);
  const char* names[] = {"TARGET", "REF"};
  for (int s = 0; s < 2; ++s) {
    const PhotoSet& set = *sets->Session().sets[s];
    ASSERT_EQ(set.entries.size(), 8u) << names[s];
    for (std::size_t k = 0; k < 8; ++k) {
      EXPECT_DOUBLE_EQ(set.entries[k]->midTime, kPhemuFirstTime + 60.0 * k) << names[s] << k;
      ASSERT_TRUE(set.entries[k]->obsRecord);
      EXPECT_EQ(FieldText(set.entries[k]->obsRecord->provID), names[s]);
    }
  }
  // The dip: the target's magnitude 0.75 fainter in frames 3 and 4.
  const PhotoSet& target = *sets->Session().sets[0];
  // 0.753 is 2.5 log10(2), the magnitude change when the flux halves; frame 2 is the last one
  // before the dip.
  EXPECT_NEAR(target.entries[3]->magMeasured - target.entries[2]->magMeasured, 0.753, 0.05);
  EXPECT_EQ(sets->List().GetItemCount(), 2);
  EXPECT_EQ(n.dlg->Marks().target.set, false);  // cleared after a folder run

  const std::string csv = (n.out.path() / "event").string();
  // The chooser returns a path without extension, yet the file is read back as event.csv, so the
  // window has to append it. The earlier handler is put back straight after the export.
  const platform::ui::ChooserHandler previous = platform::ui::SetChooserHandler(
      [&](const platform::ui::ChooserRequest&) { return std::optional<std::string>(csv); });
  PressButton(*n.dlg, "Export CSV...");
  platform::ui::SetChooserHandler(previous);
  std::ifstream in(csv + ".csv");
  std::string header;
  std::getline(in, header);
  // Lines end in CR LF and getline strips only the LF, hence the CR in the expected header.
  EXPECT_EQ(header, "DateObs,TgtX,TgtY,RefX,RefY,SkyBkgnd,FluxTgt,FluxRef,Tgt/Ref\r");
  int rows = 0;
  for (std::string line; std::getline(in, line);) ++rows;
  EXPECT_EQ(rows, 8);

  // Yes to viewing: the desktop opens the file written.
  std::vector<std::string> opened;
  const platform::ui::ShellOpenHandler before = platform::ui::SetShellOpenHandler(
      [&](const std::string& path) { return opened.push_back(path), true; });
  const platform::ui::ChooserHandler chooser = platform::ui::SetChooserHandler(
      [&](const platform::ui::ChooserRequest&) { return std::optional<std::string>(csv); });
  n.boxes.AnswerWith(platform::IDYES);
  PressButton(*n.dlg, "Export CSV...");
  platform::ui::SetChooserHandler(chooser);
  platform::ui::SetShellOpenHandler(before);
  // Comparing the whole list also proves that the file was opened exactly once.
  EXPECT_EQ(opened, std::vector<std::string>{csv + ".csv"});
  EXPECT_TRUE(SaveWindowShot(*n.dlg->GetWidget(), "phemu_photometry_window"));
  EXPECT_TRUE(SaveWindowShot(*sets->GetWidget(), "phemu_photometry_sets"));
}

TEST(PhemuPhotometryDlgUiTest, GoToAndTheApertureWindow) {
  EventNight n;
  ASSERT_NE(n.dlg, nullptr);
  EXPECT_FALSE(n.dlg->GetDlgItem(kTargetGoTo)->IsWindowEnabled());
  n.Select(1, 1);  // the second loaded frame
  n.Mark(kTargetApply, 33, 40);
  n.Mark(kReferenceApply, 70, 50);
  EXPECT_EQ(n.dlg->GetDlgItemText(kTargetGoTo), "Go To");
  n.Select(0, 1);
  // The view is moved off the mark, so the centre (33, 40) checked below has to come from the Go
  // To button.
  n.viewer->SetCentre(10, 10);
  n.Click(kTargetGoTo);
  // Changing the image may take some turns of the event loop, so it is awaited. The reference lies
  // in the same image, and its centre is checked without a wait.
  ASSERT_TRUE(QTest::qWaitFor([&] { return n.viewer->firstIndex == 1; }, 30000));
  EXPECT_EQ(n.viewer->lastIndex, 1);
  EXPECT_EQ(n.viewer->centreX, 33);
  EXPECT_EQ(n.viewer->centreY, 40);
  n.Click(kReferenceGoTo);
  EXPECT_EQ(n.viewer->centreX, 70);
  EXPECT_EQ(n.viewer->centreY, 50);

  PressButton(*n.dlg, "Update Apertures...");
  EXPECT_NE(n.viewer->ApertureSettingsWindow(), nullptr);
}

}  // namespace
