// The Known Objects window on two plate-solved frames of the real main window: results handed
// to it as the position thread hands them, with its list, filter, toggles, sort and CSV files.

#include "orbits/ui/known_objects_dlg.h"

#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "orbits/known_object_filter.h"
#include "orbits/known_object_settings.h"
#include "orbits/ui/filter_known_obj_dlg.h"
#include "orbits/ui/known_objects_test_fixture.h"
#include "platform/ui/choosers.h"
#include "platform/ui/menu.h"
#include "platform/ui/shell_open.h"
#include "reports/existing_observations.h"
#include "review/ui/track_navigator_dlg.h"
#include "tests/full_disk.h"
#include "tests/mpc_existing_obs_standin.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"

namespace {

// Command ids are repeated as numbers because the window keeps its own constants in an unnamed
// namespace of its source file.
constexpr int kCmdMagnitude = 34502, kCmdApplyFilter = 34530, kCmdSortPa = 34510;
constexpr int kCmdOffset60 = 34525, kCmdToggleSelected = 34532, kCmdResetToggle = 34533;
constexpr int kSide = varnu::test::kKnownSide;
using varnu::test::KnownWindow;
using varnu::test::Object;
using varnu::test::ReadText;

using Names = std::vector<std::string>;

TEST(KnownObjectsUiTest, TemplateTextsFit) {
  varnu::test::ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(408);
}

TEST(KnownObjectsUiTest, OpeningAsksForTheFirstAndLastFrames) {
  KnownWindow w;
  KnownObjectSettings known;
  SetDefaultKnownObjectSettings(known);
  // The settings must be stored before Open, since the window loads them while it builds its
  // request.
  known.searchMargin = 2.5;
  known.findOrbInstancesMinusOne = 3;
  known.largerCometWindow = 1;
  ASSERT_TRUE(SaveKnownObjectSettings(known));
  w.Open();
  // Opening sends one request and no more.
  ASSERT_EQ(w.requests.size(), 1u);
  const PositionRequest& r = *w.requests.front();
  EXPECT_EQ(r.kind, kPositionRequestKnownObjects);
  EXPECT_EQ(r.notifyWindow, w.dlg->GetSafeHwnd());
  EXPECT_EQ(r.frame.width, kSide);
  EXPECT_EQ(r.frame.height, kSide);
  ASSERT_TRUE(r.frame.fieldDiagonalArcmin);
  // The expected value assumes one arcsecond per pixel: a side of 60 pixels would give 60 * 1.414
  // / 60 = 1.41 arcminutes.
  EXPECT_NEAR(*r.frame.fieldDiagonalArcmin, kSide * std::sqrt(2.0) / 60.0, 0.05);
  // The request carries a copy of the plate solution; sending one sky position through both shows
  // that they agree exactly.
  const PixelPosition copied = r.frame.wcs.SkyToPixel(150.01, 20.01);
  const PixelPosition own = w.p.main.runFrames[0]->plateSolution().SkyToPixel(150.01, 20.01);
  EXPECT_EQ(copied.x, own.x);
  EXPECT_EQ(copied.y, own.y);
  EXPECT_EQ(r.firstTime, w.p.main.runFrames[0]->obsTime());
  EXPECT_EQ(r.lastTime, w.p.main.runFrames[1]->obsTime());
  EXPECT_GT(r.lastTime, r.firstTime);
  EXPECT_EQ(r.firstExposure, 60.0);
  EXPECT_EQ(r.searchMargin, 2.5);
  EXPECT_EQ(r.instancesMinusOne, 3);
  EXPECT_TRUE(r.largerCometWindow);
  // Not set above, so this value comes from the default settings.
  EXPECT_TRUE(r.precise);
}

TEST(KnownObjectsUiTest, ListsTheObjectsOnTheFirstFrame) {
  KnownWindow w;
  w.Open();
  OrbitExchangeRecord unknown = Object("Nowhere", 0, 0, 10);
  // A position that is not a number cannot be placed on the frame, so the object must be dropped.
  unknown.ra = std::nan("");
  // Of five objects two remain: one lies 40 pixels off the centre and outside the frame, one is a
  // variant and one has no position. The part of the name from the parenthesis on is cut.
  const auto request = w.Deliver({Object("Faint (A)", 0, 0, 90, 999.0), Object("Off", 0, 40, 90),
                                  Object("Variant", 5, 5, 90, 18.0, kElementsVariant), unknown,
                                  Object("Bright", 10, -10, 45, 12.25)});
  EXPECT_TRUE(request->results.empty());
  EXPECT_EQ(w.Column(6), (Names{"Faint", "Bright"}));
  EXPECT_EQ(w.Column(0), (Names{"1", "2"}));
  // A magnitude of 999 marks an unknown one and is shown as dashes.
  EXPECT_EQ(w.Column(3), (Names{"---", "12.2"}));
  // The objects sit at offsets from the centre pixel 31, 31, so the offset 10, -10 gives 41, 21.
  EXPECT_EQ(w.Column(7), (Names{"31", "41"}));
  EXPECT_EQ(w.Column(8), (Names{"31", "21"}));
  EXPECT_EQ(w.Column(9)[0], "10 00 00.00");
  EXPECT_EQ(w.Column(10)[0], "+20 00 00.0");
  ASSERT_EQ(w.dlg->Records().size(), 2u);
  EXPECT_EQ(w.dlg->Records()[1].displayFlags, 1u);  // its place in the list

  const std::string csv = w.dir.str() + "/chosen.csv";
  ASSERT_TRUE(w.dlg->ExportCsv(csv));
  // X grows as right ascension falls: 10 arcseconds are 10 / (15 * cos 20°) = 0.71 seconds of
  // time, so 10 00 00.00 becomes 09 59 59.29. Unlike the list, the export leaves an unknown
  // magnitude empty.
  EXPECT_EQ(ReadText(csv),
            "Speed,PA,Mag,Dist(AU),Number,Name,X,Y,RA,DEC\r\n"
            "0.750000,90.00,,1.500,\"(1)\",\"Faint\",31,31,10 00 00.00,+20 00 00.0\r\n"
            "0.750000,45.00,12.2,1.500,\"(1)\",\"Bright\",41,21,09 59 59.29,+19 59 50.0\r\n");
  // A folder that does not exist makes the write fail, which must return false and show a box.
  EXPECT_FALSE(w.dlg->ExportCsv(w.dir.str() + "/missing/folder/x.csv"));
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_EQ(w.boxes.boxes()[0].text, "Unable to open file for writing");
}

TEST(KnownObjectsUiTest, FilterHidesOutsideThePositionAngleRangeButComets) {
  KnownWindow w;
  KnownObjectFilter filter;
  filter.positionAngleOn = 1;
  // The range runs through zero: 355 and 5 lie inside 350 to 10, and 180 lies outside.
  filter.positionAngleFrom = 350;
  filter.positionAngleTo = 10;
  // Exempts comets from the filter, so the comet at 180 stays while the other object at 180 is
  // hidden.
  filter.excludeComets = 1;
  ASSERT_TRUE(SaveKnownObjectFilter(false, filter));
  w.Open();
  w.Deliver({Object("A355", 0, 0, 355), Object("B5", 1, 1, 5), Object("C180", 2, 2, 180),
             Object("Comet180", 3, 3, 180, 999.0, kElementsComet)});
  EXPECT_EQ(w.Column(6), (Names{"A355", "B5", "Comet180"}));
  const std::string csv = w.dir.str() + "/filtered.csv";
  ASSERT_TRUE(w.dlg->ExportCsv(csv));
  // The name Comet180 does not contain the text C180, so this search can only find the hidden
  // object.
  EXPECT_EQ(ReadText(csv).find("C180"), std::string::npos);
  const std::vector<KnownObjectMark> marks = w.dlg->OverlayMarks();
  // The overlay still gets a mark for the hidden object, flagged at its own index 2, rather than a
  // shorter list.
  ASSERT_EQ(marks.size(), 4u);
  EXPECT_EQ(marks[2].flags, 1u);

  // Off, the filter hides nothing; the setting is stored.
  w.dlg->SendCommand(kCmdApplyFilter);
  EXPECT_EQ(w.Column(6), (Names{"A355", "B5", "C180", "Comet180"}));
  KnownObjectsViewSettings stored;
  ASSERT_TRUE(LoadKnownObjectsViewSettings(stored));
  EXPECT_EQ(stored.applyFilter, 0);
  EXPECT_FALSE(w.dlg->GetMenu()->IsMenuItemChecked(kCmdApplyFilter));
}

TEST(KnownObjectsUiTest, ToggledRowsAreOrangeAndLeaveTheOverlay) {
  KnownWindow w;
  w.Open();
  w.Deliver({Object("A", 0, 0, 10), Object("B", 5, 5, 20)});
  CMyKnownListCtrl& list = w.dlg->List();
  // Taken before anything is toggled, as the reference for the rows that should look unchanged.
  const platform::ui::COLORREF plain = list.OnGetCellBkColor(0, 0);
  w.SelectOnly(1);
  w.dlg->SendCommand(kCmdToggleSelected);
  EXPECT_EQ(list.OnGetCellBkColor(1, 3), CMyKnownListCtrl::kToggledColour);
  EXPECT_EQ(list.OnGetCellBkColor(0, 3), plain);
  // Toggling changes the colour and the overlay flag but does not remove the row.
  EXPECT_EQ(list.GetItemCount(), 2);
  std::vector<KnownObjectMark> marks = w.dlg->OverlayMarks();
  EXPECT_EQ(marks[0].flags, 0u);
  EXPECT_EQ(marks[1].flags, 1u);

  // The reset rebuilds the list, and the object is expected in the same row, now with the plain
  // colour.
  w.dlg->SendCommand(kCmdResetToggle);
  EXPECT_EQ(list.OnGetCellBkColor(1, 3), plain);
  marks = w.dlg->OverlayMarks();
  EXPECT_EQ(marks[1].flags, 0u);
}

TEST(KnownObjectsUiTest, PositionAngleColumnSortsByDistanceFromZero) {
  KnownWindow w;
  w.Open();
  w.Deliver({Object("P90", 0, 0, 90), Object("P10", 1, 1, 10), Object("P350", 2, 2, 350)});
  // By default the column sorts by distance from zero, where 350 counts as 10. P10 and P350
  // therefore tie and may come in either order, so only the last place is fixed and the other two
  // names are sorted before they are compared.
  w.dlg->List().OnHeaderClicked(2);
  Names names = w.Column(6);
  EXPECT_EQ(names.back(), "P90");
  names.pop_back();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (Names{"P10", "P350"}));
  w.dlg->SendCommand(kCmdSortPa);
  // The command changes only the setting, so the list has to be sorted again to show plain order:
  // 10, 90, 350.
  w.dlg->List().Sort(2, true);
  EXPECT_EQ(w.Column(6), (Names{"P10", "P90", "P350"}));
  // The check mark stands for sorting by distance from zero, so it is gone once plain order is on.
  EXPECT_FALSE(w.dlg->GetMenu()->IsMenuItemChecked(kCmdSortPa));
}

TEST(KnownObjectsUiTest, DisplayCommandsAreCheckedAndStored) {
  KnownWindow w;
  w.Open();
  platform::ui::CMenu* menu = w.dlg->GetMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->IsMenuItemChecked(kCmdMagnitude));
  // The first label offset is the one checked at the start.
  EXPECT_TRUE(menu->IsMenuItemChecked(34520));
  w.dlg->SendCommand(kCmdMagnitude);
  w.dlg->SendCommand(kCmdOffset60);
  EXPECT_TRUE(menu->IsMenuItemChecked(kCmdMagnitude));
  EXPECT_TRUE(menu->IsMenuItemChecked(kCmdOffset60));
  // The offsets behave as a group: choosing one removes the mark from the one chosen before.
  EXPECT_FALSE(menu->IsMenuItemChecked(34520));
  KnownObjectsViewSettings stored;
  ASSERT_TRUE(LoadKnownObjectsViewSettings(stored));
  EXPECT_EQ(stored.magnitude, 1);
  EXPECT_EQ(stored.labelOffset, 60u);
  // The label options are built from the same settings, so they follow at once.
  EXPECT_TRUE(w.dlg->LabelOptions().magnitude);
  EXPECT_EQ(w.dlg->LabelOptions().offset, 60);
}

TEST(KnownObjectsUiTest, RequestedCsvIsWrittenOnceForAScript) {
  KnownWindow w;
  // The window takes up a CSV job only when the image viewer is already open, so this has to come
  // before Open.
  ASSERT_NE(w.p.window.OpenImageViewer(), nullptr);
  const std::string csv = w.dir.str() + "/requested.csv";
  w.p.main.knownObjectsJob = KnownObjectsJob{"", csv, true, true};
  w.Open();
  EXPECT_TRUE(w.dlg->CsvRequested());
  w.Deliver({Object("Faint", 0, 0, 90, 999.0), Object("Off", 40, 0, 90)});
  // The requested file differs from the exported one: it has an item number, shows dashes for an
  // unknown magnitude and writes number and name without quotes.
  EXPECT_EQ(ReadText(csv),
            "Item,Speed,PA,Mag,Dist(AU),Number,Name,X,Y,RA,DE\r\n"
            "1,0.750000,90.00,---,1.500,(1),Faint,31,31,10 00 00.00,+20 00 00.0\r\n");
  // Both the window's flag and the job's are cleared, so further results would not write the file
  // again.
  EXPECT_FALSE(w.dlg->CsvRequested());
  EXPECT_FALSE(w.p.main.knownObjectsJob.active);
}

// A disk that fills during the write: each list keeps the old file and the box names it; a
// command-line job then ends with a failure code.
TEST(KnownObjectsUiTest, ListsThatCannotBeWrittenKeepTheOldFileAndNameIt) {
  const std::vector<unsigned char> old = {'o', 'l', 'd'};
  // The expected exit code is 1 only for the command-line job, as a script is woken without one
  // and a plain export belongs to no job.
  const struct {
    const char* name;
    bool requested;
    bool byScript;
    int exitCode;
  } cases[] = {
      {"exported list", false, false, 0},
      {"requested list for a script", true, true, 0},
      {"requested list for the command line", true, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KnownWindow w;
    const std::string csv = w.dir.str() + "/list.csv";
    // The old contents must survive the failed write.
    varnu::test::WriteFileBytes(csv, old);
    if (c.requested) {
      ASSERT_NE(w.p.window.OpenImageViewer(), nullptr);
      w.p.main.knownObjectsJob = KnownObjectsJob{"", csv, true, c.byScript};
    }
    w.Open();
    {
      // The full disk lasts only for this block, so the checks below run under normal conditions.
      varnu::test::ScopedFullDisk full;
      const std::vector<OrbitExchangeRecord> objects(40, Object("Faint", 0, 0, 90, 999.0));
      // In the requested cases the write happens during this delivery; the exported list is
      // written only by the ExportCsv call that follows.
      w.Deliver(objects);
      if (!c.requested) {
        EXPECT_FALSE(w.dlg->ExportCsv(csv));
      }
    }
    ASSERT_FALSE(w.boxes.boxes().empty());
    EXPECT_EQ(w.boxes.boxes().back().text, "Could not write '" + csv + "'");
    EXPECT_EQ(varnu::test::ReadFileBytes(csv), old);
    EXPECT_EQ(varnu::test::FolderNames(w.dir.path()).count("list.csv"), 1u);
    // The failed write must not leave a temporary file beside the old one.
    for (const std::string& name : varnu::test::FolderNames(w.dir.path()))
      EXPECT_FALSE(name.starts_with("list.csv.tmp")) << name;
    EXPECT_EQ(w.p.window.ExitCode(), c.exitCode);
  }
}

TEST(KnownObjectsUiTest, AddToTrackNavigatorMakesATrackThatKeepsItsObject) {
  KnownWindow w;
  ASSERT_NE(w.p.window.OpenImageViewer(), nullptr);
  w.Open();
  w.Deliver({Object("Eros", 0, 0, 90)});
  w.SelectOnly(0);
  // Sent to the list and not to the dialog, because the list registers the commands of its context
  // menu.
  w.dlg->List().SendCommand(34555);
  const TrackList& tracks = w.p.main.runFrames[0]->tracks;
  ASSERT_EQ(tracks.size(), 1u);
  const TrackRecord& t = tracks[0];
  // Motion at a position angle of 90 runs along x on these frames, so the x rate must not be zero.
  EXPECT_NE(t.RateX, 0.0);
  EXPECT_EQ(t.RateX, t.RateXEnd);
  EXPECT_EQ(t.knownObjectSpeed, 0.75);
  // Destroying the window frees its records. The track's object must still be readable, which
  // holds only if the track points to a separate copy.
  w.dlg.reset();
  ASSERT_NE(t.knownObject, nullptr);
  EXPECT_EQ(static_cast<const OrbitRecord*>(t.knownObject)->name, "Eros");
  ASSERT_NE(w.p.window.TrackNavigator(), nullptr);
  EXPECT_EQ(w.p.window.TrackNavigator()->List().GetItemCount(), 1);
}

TEST(KnownObjectsUiTest, ObservationDownloadsNeedExactlyOneRow) {
  KnownWindow w;
  w.Open();
  w.Deliver({Object("A", 0, 0, 10), Object("B", 5, 5, 20)});
  CMyKnownListCtrl& list = w.dlg->List();
  for (const int selected : {1, 2}) {
    SCOPED_TRACE(selected);
    // Selects the first one or two rows and clears the rest, so each pass starts from a known
    // selection.
    for (int row = 0; row < 2; ++row)
      list.SetItemState(row, row < selected ? platform::ui::LVIS_SELECTED : 0,
                        platform::ui::LVIS_SELECTED);
    platform::ui::CMenu* popup = list.PrepareContextMenu();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->IsMenuItemEnabled(34552), selected == 1);
    EXPECT_EQ(popup->IsMenuItemEnabled(34553), selected == 1);
    // Adding tracks works for several rows, so this command stays enabled in both passes.
    EXPECT_TRUE(popup->IsMenuItemEnabled(34555));
  }
}

TEST(KnownObjectsUiTest, OptionsOpensTheFilterWindowWhoseUpdateFiltersTheList) {
  KnownWindow w;
  KnownObjectFilter filter;
  filter.positionAngleOn = 1;
  filter.positionAngleFrom = 350;
  filter.positionAngleTo = 10;
  ASSERT_TRUE(SaveKnownObjectFilter(false, filter));
  // Opened through the main window and not the fixture, so that the real Options hook is in place.
  CKnownObjectsDlg* known = w.p.window.OpenKnownObjects();
  ASSERT_NE(known, nullptr);
  // Opening starts a real computation, which has to finish before the made-up results are handed
  // over.
  w.p.main.Mpcorb().WaitForPositions();
  KnownWindow::Deliver(*known, {Object("A355", 0, 0, 355), Object("C180", 2, 2, 180)});
  // The range of 350 to 10 lets 355 through and hides 180.
  ASSERT_EQ(known->List().GetItemCount(), 1);

  known->SendCommand(34531);
  CFilterKnownObjDlg* options = w.p.window.FilterKnownObjects();
  ASSERT_NE(options, nullptr);
  // The new range of 100 to 200 turns the result round: 180 is shown and 355 is hidden. The row
  // changes without new results being delivered.
  options->SetDlgItemText(1328, "100");
  options->SetDlgItemText(1329, "200");
  options->SendCommand(1472);  // Update
  ASSERT_EQ(known->List().GetItemCount(), 1);
  EXPECT_EQ(known->List().GetItemText(0, 6), "C180");
}

TEST(KnownObjectsUiTest, ExportCommandWritesTheChosenNameAsCsvAndOffersToOpenIt) {
  for (const int answer : {platform::IDYES, platform::IDNO}) {
    SCOPED_TRACE(answer);
    KnownWindow w;
    w.Open();
    w.Deliver({Object("A", 0, 0, 10)});
    // The chosen name has another extension on purpose, to show that it is replaced and that no
    // file appears under the chosen name.
    const std::string chosen = w.dir.str() + "/list.txt", written = w.dir.str() + "/list.csv";
    platform::ui::ChooserHandler previous = platform::ui::SetChooserHandler(
        [&](const platform::ui::ChooserRequest& r) -> std::optional<std::string> {
          EXPECT_EQ(r.filter, "CSV files (*.csv)|*.csv|All Files (*.*)|*.*||");
          return chosen;
        });
    std::vector<std::string> opened;
    const auto previousOpen = platform::ui::SetShellOpenHandler([&](const std::string& path) {
      opened.push_back(path);
      return true;
    });
    w.boxes.AnswerWith(answer);
    w.dlg->SendCommand(34540);
    // Both handlers refer to local variables, so they are put back before the first assertion that
    // could leave the test early.
    platform::ui::SetChooserHandler(previous);
    platform::ui::SetShellOpenHandler(previousOpen);
    EXPECT_FALSE(std::filesystem::exists(chosen));
    // A find result of 0 means that the file begins with the export header.
    EXPECT_EQ(ReadText(written).rfind("Speed,PA,", 0), 0u);
    ASSERT_EQ(w.boxes.boxes().size(), 1u);
    EXPECT_EQ(w.boxes.boxes()[0].text, "File saved OK\r\nWould you like to open it?");
    // The file is opened only after a yes, and under the name that was written, not the one that
    // was chosen.
    EXPECT_EQ(opened, answer == platform::IDYES ? std::vector<std::string>{written}
                                                : std::vector<std::string>{});
  }
}

}  // namespace

// A download the Minor Planet Center answers with "not found" names the host and its answer.
TEST(KnownObjectsUiTest, AFailedObservationDownloadNamesTheHostAndItsAnswer) {
  varnu::test::MpcStandIn mpc;
  mpc.observationsServed = false;
  KnownWindow w;
  CExistingObservations query({});
  query.SetHosts(mpc.Hosts());
  KnownObjectsHooks hooks;
  // The window does not exist yet; the hook looks it up when it is called, after Open has created
  // it.
  hooks.queryObservations = [&](const std::string& object, int neocp) {
    query.StartQuery(object, w.dlg->GetSafeHwnd(), 0, neocp != 0, false);
  };
  w.Open(std::move(hooks));
  w.Deliver({Object("A", 0, 0, 10)});
  w.SelectOnly(0);
  w.dlg->List().SendCommand(34552);
  // The answer arrives asynchronously, so events are processed until the box appears, for 30
  // seconds at most.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.boxes.boxes().empty(); }, 30000));
  EXPECT_EQ(w.boxes.boxes()[0].text, "Download failed: 127.0.0.1 answered with status 404");
  EXPECT_EQ(w.boxes.boxes()[0].caption, "Error");
}
