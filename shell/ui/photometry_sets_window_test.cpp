// The Photometry Sets window from the main menu and from the observation list's "Copy to
// Photometry": copy, split by night, offset, save as .pho, load again, export ALCDEF and
// import it in a fresh data folder.
#include <gtest/gtest.h>

#include <QTest>

#include "lightcurves/alcdef_file.h"
#include "lightcurves/ui/alcdef_browser_dlg.h"
#include "photometry/ui/photometry_dlg.h"
#include "platform/ui/choosers.h"
#include "platform/ui/menu.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/menu_choice.h"
#include "tests/obs_record_fixtures.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"

namespace {

using namespace platform::ui;

constexpr int kPhotometryAnalysis = 33109, kCopyToNewSet = 33079;

ObsRecord Night(int day, double mag) {
  ObsRecord r = varnu::test::SampleObsRecord("433", "1898 DQ", "");
  r.timeFirst = static_cast<double>(MakeTime64Utc(2024, 1, day, 3, 0, 0));
  r.timeLast = r.timeFirst + 600;
  r.mag = mag;
  return r;
}

TEST(PhotometrySetsWindowUiTest, ObservationsTravelThroughSetsFilesAndAlcdef) {
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  varnu::test::MessageBoxRecorder boxes;
  Program p;
  ASSERT_TRUE(p.window.GetMenu()->IsMenuItemEnabled(kPhotometryAnalysis));
  p.window.SendCommand(kPhotometryAnalysis);
  CPhotometryDlg* sets = p.window.Photometry();
  ASSERT_NE(sets, nullptr);
  EXPECT_TRUE(sets->IsWindowVisible());
  EXPECT_EQ(sets->GetWindowText(), "Photometry Sets");

  CObsListADESDlg* list = p.window.OpenObsList();
  ASSERT_NE(list, nullptr);
  list->Records() = {Night(14, 15.0), Night(14, 15.1), Night(15, 15.4)};
  list->RefillList();
  for (int row = 0; row < 3; ++row)
    list->ListCtrl().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  list->ListCtrl().UpdateContextMenu();
  ASSERT_TRUE(list->ListCtrl().ContextMenu()->IsMenuItemEnabled(kCopyToNewSet));
  list->ListCtrl().SendCommand(kCopyToNewSet);
  ASSERT_EQ(boxes.boxes().size(), 1u);  // no observatory in a fresh data folder
  EXPECT_EQ(boxes.boxes()[0].text,
            "No observatory defined.  Please add one in Settings->Observatory");
  ASSERT_EQ(sets->List().GetItemCount(), 1);
  EXPECT_EQ(sets->List().GetItemText(0, 8), "");  // its metadata stays empty
  sets->List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  sets->List().SendCommand(33081);  // Delete
  ASSERT_EQ(sets->List().GetItemCount(), 0);

  p.main.activeObservatoryFlag = true;
  p.main.observatory.mpcCode = "H06";
  p.main.starCatalog.settings.valid = true;
  list->ListCtrl().SendCommand(kCopyToNewSet);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  ASSERT_EQ(sets->List().GetItemCount(), 1);
  EXPECT_EQ(sets->List().GetItemText(0, 8), "H06");
  EXPECT_EQ(sets->List().GetItemText(0, 1), "3");

  // Split by night, then offset the second night to the first one's median.
  sets->List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  sets->List().SendCommand(33138);
  ASSERT_EQ(sets->List().GetItemCount(), 2);
  EXPECT_EQ(sets->List().GetItemText(0, 1), "2");
  EXPECT_EQ(sets->List().GetItemText(1, 0), "2");
  sets->SendCommand(33200);  // Select > All
  sets->List().SendCommand(33211);
  EXPECT_EQ(sets->List().GetItemText(1, 2), "-0.30");
  EXPECT_TRUE(varnu::test::SaveWindowShot(*sets->GetWidget(), "photometry_sets_window"));

  const std::string pho = (dir.path() / "night.txt").string();
  const std::string alcdef = (dir.path() / "night_alcdef").string();
  std::string answer;
  const ChooserHandler previous =
      SetChooserHandler([&](const ChooserRequest&) { return std::optional<std::string>(answer); });
  answer = pho;
  sets->SendCommand(33857);  // Save...: the .pho name
  const std::string saved = (dir.path() / "night.pho").string();
  ASSERT_TRUE(std::filesystem::exists(saved));
  answer = saved;
  sets->SendCommand(33856);  // Load... adds the file's sets
  EXPECT_EQ(sets->List().GetItemCount(), 4);
  EXPECT_EQ(sets->List().GetItemText(3, 2), "-0.30");
  answer = alcdef;
  sets->SendCommand(33215);  // Export ALCDEF (use current metadata)
  SetChooserHandler(previous);
  ASSERT_TRUE(std::filesystem::exists(alcdef + ".txt"));
  EXPECT_EQ(boxes.boxes().size(), 1u);
  const std::string exported = (dir.path() / "night_alcdef.txt").string();

  varnu::test::ScopedDataDir fresh;
  PhotometrySession other;
  EXPECT_EQ(ImportAlcdefFile(other, alcdef + ".txt", false), "");
  ASSERT_EQ(other.sets.size(), 4u);
  const PhotometrySession& mine = sets->Session();
  for (std::size_t s = 0; s < 4; ++s) {
    ASSERT_EQ(other.sets[s]->entries.size(), mine.sets[s]->entries.size());
    for (std::size_t i = 0; i < other.sets[s]->entries.size(); ++i) {
      const PhotoEntry& a = *mine.sets[s]->entries[i];
      const PhotoEntry& b = *other.sets[s]->entries[i];
      EXPECT_NEAR(b.jd, a.jd, 5e-7);
      EXPECT_NEAR(b.magMeasured, a.magMeasured + mine.sets[s]->magOffset, 5e-4);
    }
  }
}

}  // namespace

namespace {

// "Lightcurve Database" opens from the main menu and from the sets window's File menu, each time
// a fresh window in place of the open one.
TEST(PhotometrySetsWindowUiTest, LightcurveDatabaseOpensFromBothMenus) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  Program p;
  ASSERT_TRUE(p.window.GetMenu()->IsMenuItemEnabled(33588));
  p.window.SendCommand(33588);
  CALCDEFBrowserDlg* first = p.window.AlcdefBrowser();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetWindowText(), "Lightcurve Database");
  p.window.SendCommand(kPhotometryAnalysis);
  CPhotometryDlg* sets = p.window.Photometry();
  ASSERT_NE(sets, nullptr);
  varnu::test::ChooseMenuItem(*sets, "&File", "Search Lightcurve Database...");
  CALCDEFBrowserDlg* second = p.window.AlcdefBrowser();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->IsWindowVisible());
  EXPECT_NE(second->Log().GetWindowText().find("Ready."), std::string::npos);
}

}  // namespace
