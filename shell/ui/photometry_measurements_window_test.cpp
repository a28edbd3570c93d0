// The Photometry Measurements window as the Photometry Sets window opens it when it shows a
// set's entries: its columns and their settings file across a restart, sorting, CSV export,
// delete and move to a new set; and the sets window's "Download observations" from a loopback
// MPC into the text form.
#include <gtest/gtest.h>

#include <QTest>
#include <QTreeWidget>
#include <fstream>
#include <sstream>

#include "photometry/photo_measurement_columns.h"
#include "photometry/ui/comp_stars_active_dlg.h"
#include "photometry/ui/photo_measurements_dlg.h"
#include "photometry/ui/photometry_dlg.h"
#include "platform/ui/choosers.h"
#include "platform/ui/menu.h"
#include "platform/ui/shell_open.h"
#include "reports/ui/existing_observations_dlg.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/full_disk.h"
#include "tests/list_context_menu.h"
#include "tests/menu_choice.h"
#include "tests/mpc_existing_obs_standin.h"
#include "tests/obs_record_fixtures.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"

namespace {

using namespace platform::ui;

constexpr int kPhotometryAnalysis = 33109, kCopyToNewSet = 33079;
constexpr int kDelete = 33081, kMoveToNewSet = 33192, kDownloadObservations = 33217;

ObsRecord Observation(const char* number, const char* desig, int hour, double mag) {
  ObsRecord r = varnu::test::SampleObsRecord(number, desig, "");
  r.timeFirst = static_cast<double>(MakeTime64Utc(2024, 1, 14, hour, 0, 0));
  r.timeLast = r.timeFirst + 600;
  r.mag = mag;
  r.snr = 20.0 + hour;
  return r;
}

// The sets window from the main menu with one set copied from the observation list.
CPhotometryDlg* CopySet(Program& p, std::vector<ObsRecord> records) {
  p.main.activeObservatoryFlag = true;
  p.main.observatory.mpcCode = "H06";
  p.main.starCatalog.settings.valid = true;
  p.window.SendCommand(kPhotometryAnalysis);
  CObsListADESDlg* list = p.window.OpenObsList();
  if (!list) return nullptr;
  list->Records() = std::move(records);
  list->RefillList();
  for (int row = 0; row < list->ListCtrl().GetItemCount(); ++row)
    list->ListCtrl().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  list->ListCtrl().SendCommand(kCopyToNewSet);
  return p.window.Photometry();
}

int ColumnOf(CListCtrl& list, const QString& title) {
  auto* tree = qobject_cast<QTreeWidget*>(list.GetWidget());
  for (int c = 0; tree && c < tree->columnCount(); ++c)
    if (tree->headerItem()->text(c) == title) return c;
  return -1;
}

std::vector<std::string> Lines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  std::vector<std::string> out;
  std::string text = all.str(), line;
  for (std::size_t at = 0; (at = text.find("\r\n")) != std::string::npos; text.erase(0, at + 2))
    out.push_back(text.substr(0, at));
  EXPECT_EQ(text, "");  // every line ends with CR LF
  return out;
}

TEST(PhotometryMeasurementsWindowUiTest, SetEntriesAreListedSortedExportedAndEdited) {
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  varnu::test::MessageBoxRecorder boxes;
  std::vector<std::string> opened;
  const ShellOpenHandler previousOpen = SetShellOpenHandler([&](const std::string& path) {
    opened.push_back(path);
    return true;
  });
  {
    Program p;
    CPhotometryDlg* sets =
        CopySet(p, {Observation("433", "", 3, 15.2), Observation("433", "", 5, 15.6),
                    Observation("433", "", 4, 15.4)});
    ASSERT_NE(sets, nullptr);
    CPhotoMeasurementsDlg* rows = p.window.PhotoMeasurements();
    ASSERT_NE(rows, nullptr);
    EXPECT_TRUE(rows->IsWindowVisible());
    EXPECT_EQ(rows->GetWindowText(), "Photometry Measurements");
    // A free place: the sets window's menu stays in sight.
    const Rect own = rows->GetWindowRect(), head = sets->GetWindowRect();
    EXPECT_TRUE(own.bottom <= head.top || own.top >= head.top + 40 || own.left >= head.right ||
                own.right <= head.left)
        << own.left << "," << own.top;
    CListCtrl& list = rows->List();
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetColumnCount(), 23);  // HJD hidden
    EXPECT_EQ(ColumnOf(list, "HJD"), -1);
    const int mag = ColumnOf(list, "MagMeasured"), elapsed = ColumnOf(list, "Elapsed(min)");
    ASSERT_GE(mag, 0);
    EXPECT_EQ(list.GetItemText(1, mag), "15.400000");  // sorted by time
    EXPECT_EQ(list.GetItemText(2, elapsed), "120.000000");
    EXPECT_EQ(list.GetItemText(0, ColumnOf(list, "SNR")), "23.0");
    EXPECT_EQ(list.GetItemText(0, ColumnOf(list, "ExpTime(sec)")), "600.000000");

    // A click on the header sorts by magnitude, a second one reverses it.
    list.OnHeaderClicked(mag);
    list.OnHeaderClicked(mag);
    EXPECT_EQ(list.GetItemText(0, mag), "15.600000");
    EXPECT_EQ(list.GetItemText(2, mag), "15.200000");

    varnu::test::ChooseMenuItem(*rows, "Columns", "HJD");
    EXPECT_TRUE(rows->GetMenu()->IsMenuItemChecked(33598));
    const int hjd = ColumnOf(list, "HJD");
    ASSERT_EQ(hjd, 4);
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(0, ColumnOf(list, "MagMeasured")), "15.600000");  // order kept
    EXPECT_EQ(list.GetItemText(0, hjd).substr(0, 9), "2460323.7");
    varnu::test::ChooseMenuItem(*rows, "Columns", "Date");
    EXPECT_EQ(ColumnOf(list, "Date"), -1);
    EXPECT_FALSE(rows->GetMenu()->IsMenuItemChecked(33595));
    EXPECT_TRUE(varnu::test::SaveWindowShot(*rows->GetWidget(), "photometry_measurements_window"));

    // Export: in the list's order, whatever is shown; a name not ending in .csv gets it.
    boxes.AnswerWith(platform::IDNO);
    std::string answer = (dir.path() / "data.CSV").string();
    const ChooserHandler previous = SetChooserHandler(
        [&](const ChooserRequest&) { return std::optional<std::string>(answer); });
    rows->SendCommand(32847);
    const std::vector<std::string> csv = Lines(dir.path() / "data.CSV.csv");
    ASSERT_EQ(csv.size(), 4u);
    EXPECT_EQ(csv[0], MeasurementCsvHeader());
    EXPECT_EQ(csv[1].substr(0, 16), "2024-01-14 05:05") << csv[1];
    EXPECT_NE(csv[1].find(",15.600000,na,"), std::string::npos) << csv[1];
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "CSV file saved OK\r\nWould you like to open it?");
    EXPECT_TRUE(opened.empty());  // answered No
    boxes.AnswerWith(platform::IDYES);
    answer = (dir.path() / "run.csv").string();
    rows->SendCommand(32847);
    EXPECT_EQ(opened, std::vector<std::string>{answer});
    answer = (dir.path() / "missing" / "x.csv").string();
    rows->SendCommand(32847);
    ASSERT_EQ(boxes.boxes().size(), 3u);
    EXPECT_EQ(boxes.boxes()[2].text,
              "Could not open file for writing\r\nMake sure it is not already open.");
    // On a full disk the earlier export stays whole and the box names the file.
    answer = (dir.path() / "run.csv").string();
    const std::vector<std::string> before = Lines(answer);
    {
      const varnu::test::ScopedFullDisk full;
      rows->SendCommand(32847);
    }
    ASSERT_EQ(boxes.boxes().size(), 4u);
    EXPECT_EQ(boxes.boxes()[3].text, "Could not write '" + answer + "'");
    EXPECT_EQ(Lines(answer), before);
    SetChooserHandler(previous);

    // Delete the last row: the row above it is selected afterwards, the rows in time order.
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    list.SendCommand(kDelete);
    ASSERT_EQ(sets->Session().current->entries.size(), 2u);
    EXPECT_EQ(sets->Session().current->entries[0]->magMeasured, 15.4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.GetSelectedCount() == 1; }, 30000));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(sets->List().GetItemText(0, 1), "2");

    // The selected row goes to a new set after the others.
    for (int r = 0; r < list.GetItemCount(); ++r) list.SetItemState(r, 0, LVIS_SELECTED);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list.SendCommand(kMoveToNewSet);
    ASSERT_EQ(sets->List().GetItemCount(), 2);
    EXPECT_EQ(sets->List().GetItemText(1, 1), "1");
    EXPECT_EQ(sets->List().GetItemText(1, 8), "H06");
    ASSERT_EQ(list.GetItemCount(), 1);

    // Closing the sets window frees its entries: the rows that showed them go.
    ASSERT_TRUE(sets->DestroyWindow());
    EXPECT_EQ(list.GetItemCount(), 0);
    list.OnHeaderClicked(0);
  }

  // After a restart the hidden column stays hidden, and a stored title is shown.
  const std::string columns = (data.path() / "settings_col_info_photo_measurements.dat").string();
  std::optional<MeasurementColumns> stored = ReadMeasurementColumns(columns);
  ASSERT_TRUE(stored);
  (*stored)[5].title = "Exposure";
  ASSERT_TRUE(WriteMeasurementColumns(columns, *stored));
  Program p;
  ASSERT_NE(CopySet(p, {Observation("433", "", 3, 15.2)}), nullptr);
  CPhotoMeasurementsDlg* rows = p.window.PhotoMeasurements();
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(ColumnOf(rows->List(), "Date"), -1);
  EXPECT_EQ(ColumnOf(rows->List(), "HJD"), 3);
  EXPECT_EQ(ColumnOf(rows->List(), "Exposure"), 4);
  SetShellOpenHandler(previousOpen);
}

TEST(PhotometryMeasurementsWindowUiTest, DownloadObservationsAsksForTheSetsObject) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  varnu::test::MpcStandIn mpc;
  std::ofstream(data.path() / "service_hosts.txt") << mpc.ServiceHostLines();
  Program p;
  CPhotometryDlg* sets = CopySet(p, {Observation("", "2024 AB1", 3, 15.2)});
  ASSERT_NE(sets, nullptr);
  sets->List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  sets->List().UpdateContextMenu();
  ASSERT_TRUE(sets->List().ContextMenu()->IsMenuItemEnabled(kDownloadObservations));

  // Its number "0" stands for none: the designation is asked for.
  mpc.holdObservations = true;
  sets->List().SendCommand(kDownloadObservations);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        std::lock_guard lock(mpc.mutex);
        return !mpc.asked.empty() && mpc.asked.back().starts_with("obs ");
      },
      30000));
  sets->List().SendCommand(kDownloadObservations);  // while the first one runs
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Download in progress -- please wait");
  mpc.holdObservations = false;
  mpc.server.Release();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        CExistingObservationsDlg* form = p.window.ExistingObservations();
        return form && !form->Text().empty();
      },
      30000));
  EXPECT_EQ(p.window.ExistingObservations()->Text(), "observations of 433");
  {
    std::lock_guard lock(mpc.mutex);
    EXPECT_EQ(mpc.asked.front(), "find 2024 AB1");
  }

  // A failed download says so.
  mpc.observationsServed = false;
  p.main.ExistingObservations().Wait();
  sets->List().SendCommand(kDownloadObservations);
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.boxes().size() == 2; }, 30000));
  EXPECT_EQ(boxes.boxes()[1].text, "Download failed");
  EXPECT_EQ(boxes.boxes()[1].caption, "Error");
}

}  // namespace

// "View Comp Stars" on two rows: the active list holds the comparison stars of their
// observations, each once and without a box for the star they share.
TEST(PhotometryMeasurementsWindowUiTest, ViewCompStarsListsTheMarkedEntriesComparisonStars) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  Program p;
  const auto star = [](double ra, double dec, double mag) {
    CompStarEntry e;
    e.ra = ra;
    e.dec = dec;
    e.magnitude = mag;
    return e;
  };
  ObsRecord a = Observation("433", "", 2, 15.2), b = Observation("433", "", 3, 15.3);
  a.compStars = std::vector<CompStarEntry>{star(10.0, 20.0, 13.1), star(10.01, 20.0, 13.5)};
  b.compStars = std::vector<CompStarEntry>{star(10.0, 20.0, 13.1), star(10.0, 20.02, 14.0)};
  ASSERT_NE(CopySet(p, {a, b, Observation("433", "", 4, 15.4)}), nullptr);
  CPhotoMeasurementsDlg* rows = p.window.PhotoMeasurements();
  ASSERT_NE(rows, nullptr);
  CListCtrl& list = rows->List();
  ASSERT_EQ(list.GetItemCount(), 3);
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  const std::size_t before = boxes.boxes().size();
  // A right click on the second row, in its visible part (the row is wider than the list).
  auto* tree = qobject_cast<QTreeWidget*>(list.GetWidget());
  ASSERT_NE(tree, nullptr);
  const QPoint at(20, tree->visualItemRect(tree->topLevelItem(1)).center().y());
  const std::string offered =
      varnu::test::ChooseFromContextMenu(tree->viewport(), at, "View Comp Stars");
  EXPECT_NE(offered.find("View Comp Stars"), std::string::npos) << offered;
  CCompStarsActiveDlg* active = p.window.CompStarsActive();
  ASSERT_NE(active, nullptr);
  EXPECT_TRUE(active->IsWindowVisible());
  ASSERT_EQ(active->List().GetItemCount(), 3);
  EXPECT_EQ(boxes.boxes().size(), before);
}
