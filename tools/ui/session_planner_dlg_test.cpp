/*
 * Drives the planner window through its controls, as a user would, and checks the texts, rows and
 * files that result. Some tests build the dialog alone with the Planner helper; others start a
 * Program and open the window from the main menu, which also covers the links to other windows. A
 * ScopedDataDir comes first in each test, before the dialog or program that loads and saves
 * settings. Rows mostly come from a hand-made ArtSatRequest, so times and places are known
 * exactly. Effects that hang on a timer or a network reply are awaited with qWaitFor, which keeps
 * the event loop running.
 */
#include "tools/ui/session_planner_dlg.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "orbits/ui/find_orb_handler_dlg.h"
#include "orbits/ui/jpl_interface_dlg.h"
#include "platform/ui/menu.h"
#include "shell/ui/test_program.h"
#include "tests/horizons_standin.h"
#include "tests/menu_choice.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tools/date_time_text.h"

namespace {

namespace fs = std::filesystem;
using platform::ui::LVIS_SELECTED;

// A planner without a parent window, whose links use the members below. The dialog is declared
// last, so it is destroyed first, while the observatory and the list of paths that its links refer
// to still exist.
struct Planner {
  explicit Planner(SessionPlannerSettings settings = {})
      : dlg(nullptr, std::move(settings), Links()) {
    EXPECT_TRUE(dlg.Create());
    dlg.ShowWindow(platform::ui::SW_SHOW);
  }
  CSessionPlannerDlg::Links Links() {
    CSessionPlannerDlg::Links links;
    // The observatory is reached by pointer at the time of an export, so a change made after
    // construction counts.
    links.reportInputs = [this] {
      MpcReportInputs inputs;
      inputs.observatory = &observatory;
      inputs.catalogSettingsValid = true;
      return inputs;
    };
    // Only records the path of a finished report, so a test can count how often the viewer was
    // asked for.
    links.showIodReport = [this](std::string_view path) { shown.emplace_back(path); };
    return links;
  }
  // Read from the Qt header itself, because the planner changes its headings there through
  // SetColumnHeading.
  std::string Heading(int column) {
    auto* tree = qobject_cast<QTreeWidget*>(dlg.List().GetWidget());
    return tree ? tree->headerItem()->text(column).toStdString() : "";
  }

  Observatory observatory;
  std::vector<std::string> shown;
  CSessionPlannerDlg dlg;
};

// Sets the fields these tests depend on and leaves the others at their defaults. A shadow of 0
// makes the row visible, 1 makes it not visible.
SatEphemerisPoint Point(float altitude, int shadow, double ra, double dec) {
  SatEphemerisPoint p;
  p.altitude = altitude;
  p.shadow = shadow;
  p.ra = ra;
  p.dec = dec;
  return p;
}

TEST(SessionPlannerUiTest, TextsFitTheirControls) {
  varnu::test::ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(663);
}

TEST(SessionPlannerUiTest, FastFollowNamesTheVisiblePointNearestAMinuteAhead) {
  varnu::test::ScopedDataDir data;
  Planner p;
  // The dialog reads the clock again a little later. The point at 30 s stays the nearest to a
  // minute ahead until that delay reaches 25 s, when the point at 140 s is equally near (55 s
  // each).
  const double now = static_cast<double>(std::time(nullptr));
  ArtSatRequest request;
  request.fastFollow = 1;
  SatEntry& entry = request.results.emplace_back();
  // Out of time order; a minute ahead the point is too low, the next one in shadow.
  const struct {
    double offset;
    SatEphemerisPoint point;
  } points[] = {{140, Point(40, 0, 30.0, 10.0)},  {60, Point(4.9f, 0, 0, 0)},
                {80, Point(40, 1, 0, 0)},         {0, Point(40, 0, 0, 0)},
                {30, Point(40, 0, 187.5, -12.5)}, {600, Point(40, 0, 0, 0)}};
  for (const auto& pt : points) {
    entry.times.push_back(now + pt.offset);
    entry.ephemeris.push_back(pt.point);
  }
  p.dlg.showSeconds = 1;
  // The offset is set before the rows arrive, because FillList reads this field when it writes the
  // local dates.
  p.dlg.SetDlgItemText(CSessionPlannerDlg::kZoneOffset, "-5");
  p.dlg.ShowEphemeris("", kPlannerSourceSatellite, &request);
  const char* headings[] = {"Num",   "Date (UTC)", "Date (Local)", "RA",   "DE",      "Vis",
                            "Speed", "PA",         "Az.",          "Alt.", "Sun Alt", "Moon Alt"};
  // Column 5 reads "Vis" here, since the rows come from a satellite request.
  for (int column = 0; column < 12; ++column)
    EXPECT_EQ(p.Heading(column), headings[column]) << column;
  const std::string expectedTime = FormatDateTimeText(now + 30);
  // The line joins date and time with a "T" where the list has a space; characters 0 to 9 are the
  // date, 11 onwards the time.
  const std::string iso = expectedTime.substr(0, 10) + "T" + expectedTime.substr(11);
  // The point at 30 s wins over those at 0 and 140 s, which are 60 and 80 s away from the mark.
  // Its RA of 187.5 degrees is 12.5 hours, so 12 30 00.00.
  EXPECT_EQ(p.dlg.GetDlgItemText(CSessionPlannerDlg::kInfoText),
            "FastFollow: (" + iso + ") [12 30 00.00] [-12 30 00.0]");
  ASSERT_EQ(p.dlg.List().GetItemCount(), 6);
  // 0, 30, 60, 80 (shadow), 140, 600
  const char* visible[] = {"1.00", "1.00", "1.00", "0.00", "1.00", "1.00"};
  // The point at 60 s shows 1.00 although it was too low to be chosen: the column tells of shadow
  // only, not of altitude.
  for (int row = 0; row < 6; ++row) {
    EXPECT_EQ(p.dlg.List().GetItemText(row, 0), std::to_string(row + 1));
    EXPECT_EQ(p.dlg.List().GetItemText(row, 5), visible[row]) << row;
  }
  // Row 1 is the point at 30 s, though it was given fifth: the rows are put in time order. The
  // ".0" comes with showSeconds.
  EXPECT_EQ(p.dlg.List().GetItemText(1, 1), expectedTime + ".0");
  EXPECT_EQ(p.dlg.List().GetItemText(1, 2), FormatDateTimeText(now + 30 - 5 * 3600) + ".0");
  EXPECT_EQ(p.dlg.List().GetItemText(1, 3), "12 30 00.00");
  EXPECT_EQ(p.dlg.List().GetItemText(1, 4), "-12 30 00.0");

  // Nothing visible in the ten minutes: the line says so.
  for (SatEphemerisPoint& pt : entry.ephemeris) pt.shadow = 1;
  // The same request is shown again, so this also covers replacing rows that are already listed.
  p.dlg.ShowEphemeris("", kPlannerSourceSatellite, &request);
  EXPECT_EQ(p.dlg.GetDlgItemText(CSessionPlannerDlg::kInfoText),
            "FastFollow: Object not visible in next 10 minutes.");
}

TEST(SessionPlannerUiTest, TimeRangeInUtcTextsAndItsMessages) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  Planner p;
  p.dlg.SetDlgItemText(CSessionPlannerDlg::kStartField, "2024-01-02 03:04:05");
  p.dlg.SetDlgItemText(CSessionPlannerDlg::kStopField, "2024-01-02 05:00:00");
  p.dlg.CheckDlgButton(CSessionPlannerDlg::kUtcMode, platform::ui::BST_UNCHECKED);
  p.dlg.SetDlgItemText(CSessionPlannerDlg::kZoneOffset, "2");
  // Choice 2 is the third step text, "60 min", and must come back as 60.
  p.dlg.Item<platform::ui::CComboBox>(CSessionPlannerDlg::kStepChoice)->SetCurSel(2);
  std::string start, stop;
  int step = 0;
  ASSERT_TRUE(p.dlg.GetTimeRangeText(start, stop, step));
  // Local time two hours ahead of UTC: 03:04:05 becomes 01:04:05, and the stop 05:00:00 becomes
  // 03:00:00.
  EXPECT_EQ(start, "2024-01-02 01:04:05");
  EXPECT_EQ(stop, "2024-01-02 03:00:00");
  EXPECT_EQ(step, 60);
  // A successful read also keeps the inputs as the planner's settings.
  EXPECT_EQ(p.dlg.Settings().zoneHours, 2.0);
  EXPECT_FALSE(p.dlg.Settings().utc);
  EXPECT_TRUE(boxes.boxes().empty());

  const struct {
    int field;
    const char* text;
    const char* message;
  } bad[] = {{CSessionPlannerDlg::kStartField, "2024-01-02 03.04:05",
              "Invalid start date.\r\nMust be in YYYY-MM-DD HH:MM:SS"},
             {CSessionPlannerDlg::kZoneOffset, "east",
              "Invalid time zone offset: please give hours from -14 to 14"}};
  // The planner is still in local mode here; in UTC mode the zone text would not be read and the
  // second case would pass.
  for (const auto& b : bad) {
    SCOPED_TRACE(b.text);
    boxes.clear();
    // The good text is put back after the check, so the next case fails through its own field
    // alone.
    const std::string kept = p.dlg.GetDlgItemText(b.field);
    p.dlg.SetDlgItemText(b.field, b.text);
    double from = 0, to = 0;
    EXPECT_FALSE(p.dlg.GetTimeRange(from, to, step));
    // Exactly one box: the first failing check ends the read, and no second message follows.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, b.message);
    p.dlg.SetDlgItemText(b.field, kept);
  }
}

TEST(SessionPlannerUiTest, StepButtonsMoveTheFields) {
  varnu::test::ScopedDataDir data;
  Planner p;
  p.dlg.SetDlgItemText(CSessionPlannerDlg::kStartField, "2024-12-31 23:30:00");
  p.dlg.SendCommand(CSessionPlannerDlg::kStartLater);
  // An hour after 23:30 on the last day of the year carries into the next day, month and year.
  EXPECT_EQ(p.dlg.GetDlgItemText(CSessionPlannerDlg::kStartField), "2025-01-01 00:30:00");
  p.dlg.StepDateTime(CSessionPlannerDlg::kStopField, false, -86400);
  p.dlg.SetDlgItemText(CSessionPlannerDlg::kStopField, "2024-03-01 00:00:00");
  p.dlg.StepDateTime(CSessionPlannerDlg::kStopField, false, -1);
  // One second before 1 March falls on the 29th, as 2024 is a leap year.
  EXPECT_EQ(p.dlg.GetDlgItemText(CSessionPlannerDlg::kStopField), "2024-02-29 23:59:59");

  // Each step button as pressed, on the field beside it.
  const struct {
    const char* button;
    int index;  // 0 beside the start, 1 beside the stop
    const char* from;
    const char* to;
  } presses[] = {{"+1d", 0, "2024-02-28 12:00:00", "2024-02-29 12:00:00"},
                 {"-1d", 1, "2024-03-01 12:00:00", "2024-02-29 12:00:00"},
                 {"-1h", 0, "2024-01-01 00:30:00", "2023-12-31 23:30:00"},
                 {"+1h", 1, "2024-06-30 23:00:00", "2024-07-01 00:00:00"}};
  for (const auto& press : presses) {
    SCOPED_TRACE(press.button);
    const int field =
        press.index == 0 ? CSessionPlannerDlg::kStartField : CSessionPlannerDlg::kStopField;
    const int other =
        press.index == 0 ? CSessionPlannerDlg::kStopField : CSessionPlannerDlg::kStartField;
    p.dlg.SetDlgItemText(field, press.from);
    // A fixed date in the other field shows afterwards that the button moved only its own.
    p.dlg.SetDlgItemText(other, "2000-01-01 00:00:00");
    std::vector<QAbstractButton*> buttons;
    for (QAbstractButton* b : p.dlg.GetWidget()->findChildren<QAbstractButton*>())
      if (b->text() == press.button) buttons.push_back(b);
    // The same caption stands beside both date fields, so the text alone finds two buttons.
    ASSERT_EQ(buttons.size(), 2u);
    // Sorted from left to right, the first belongs to the start field and the second to the stop
    // field, which is what index refers to.
    std::sort(buttons.begin(), buttons.end(),
              [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
    QTest::mouseClick(buttons[std::size_t(press.index)], Qt::LeftButton);
    EXPECT_EQ(p.dlg.GetDlgItemText(field), press.to);
    EXPECT_EQ(p.dlg.GetDlgItemText(other), "2000-01-01 00:00:00");
  }

  // Taken before the click, so it is a lower bound. The upper bound leaves two seconds for the
  // clock to move on.
  const double before = static_cast<double>(std::time(nullptr));
  p.dlg.SendCommand(CSessionPlannerDlg::kStopNow);
  double shown = 0;
  ASSERT_TRUE(ParseDateTimeText(p.dlg.GetDlgItemText(CSessionPlannerDlg::kStopField), shown));
  EXPECT_GE(shown, before);
  EXPECT_LE(shown, before + 2);
  // In local time "now" is moved by the zone offset.
  p.dlg.CheckDlgButton(CSessionPlannerDlg::kUtcMode, platform::ui::BST_UNCHECKED);
  p.dlg.SetDlgItemText(CSessionPlannerDlg::kZoneOffset, "-5");
  p.dlg.SendCommand(CSessionPlannerDlg::kStopNow);
  ASSERT_TRUE(ParseDateTimeText(p.dlg.GetDlgItemText(CSessionPlannerDlg::kStopField), shown));
  // An offset of -5 hours moves the shown time by -18000 s, with the same two seconds of room.
  EXPECT_GE(shown, before - 5 * 3600);
  EXPECT_LE(shown, before - 5 * 3600 + 2);
}

TEST(SessionPlannerUiTest, IodExportOfTheSelectedRows) {
  varnu::test::ScopedDataDir data;
  Planner p;
  // Without a selection the export returns before it asks for any inputs.
  EXPECT_FALSE(p.dlg.ExportSelectedRows());  // no row
  ArtSatRequest request;
  SatEntry& entry = request.results.emplace_back();
  // The export needs rows of a known satellite; otherwise it stops with a message and writes
  // nothing.
  entry.tleCatalogNumber = "25544";
  // The first time is 2024-01-02 03:04:05 UTC, and the others follow a minute apart.
  entry.times = {1704164645.0, 1704164705.0, 1704164765.0};
  entry.ephemeris = {Point(40, 0, 10.0, 20.0), Point(40, 0, 11.0, 21.0), Point(40, 0, 12.0, -22.0)};
  p.dlg.ShowEphemeris("", kPlannerSourceSatellite, &request);
  p.dlg.List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  // Rows 0 and 2 are chosen and row 1 is left out, so a report of all rows, or of a run from first
  // to last, would fail.
  p.dlg.List().SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  ASSERT_TRUE(p.dlg.ExportSelectedRows());
  const auto path = data.path() / "observations_iod_format.txt";
  // The viewer link received the path of the file just written, once.
  ASSERT_EQ(p.shown, std::vector<std::string>{path.string()});
  std::ifstream in(path);
  std::string line;
  std::vector<std::string> observations;
  // Only lines that begin with the catalog number are observations; anything else in the report is
  // passed over.
  while (std::getline(in, line))
    if (line.starts_with("25544")) observations.push_back(line);
  ASSERT_EQ(observations.size(), 2u);
  EXPECT_NE(observations[0].find("20240102030405"), std::string::npos) << observations[0];
  // The second observation is the third row, two minutes after the first; 03:05:05 would mean the
  // unselected row.
  EXPECT_NE(observations[1].find("20240102030605"), std::string::npos) << observations[1];

  // The same report from the rows' pop-up menu, opened by a right click over a row.
  std::filesystem::remove(path);
  auto* tree = qobject_cast<QTreeWidget*>(p.dlg.List().GetWidget());
  ASSERT_NE(tree, nullptr);
  // The centre of the third row in viewport coordinates, which is where the event below is sent.
  const QPoint at = tree->visualItemRect(tree->topLevelItem(2)).center();
  bool offered = false;
  // Queued before the right click is sent, so that it runs from the event loop while the pop-up
  // menu is open.
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (QAction* action : menu->actions())
      if (action->text() == "Generate IOD Report") {
        offered = true;
        menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
        return;
      }
    // If the entry is missing, the menu is closed so the test goes on and fails at the check of
    // offered, not by waiting in an open menu.
    menu->close();
  });
  // The event takes the position twice, in the viewport's coordinates and in global ones.
  QContextMenuEvent click(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
  QApplication::sendEvent(tree->viewport(), &click);
  EXPECT_TRUE(offered);
  EXPECT_TRUE(std::filesystem::exists(path));
  // The second path shows that the menu took the same route as the direct call, viewer included.
  EXPECT_EQ(p.shown.size(), 2u);
}

TEST(SessionPlannerUiTest, MainWindowMenuOpensAFreshPlanner) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  Program p;
  // The main window has no planner until the menu command creates one.
  EXPECT_EQ(p.window.SessionPlanner(), nullptr);
  ASSERT_NE(p.window.GetMenu(), nullptr);
  EXPECT_TRUE(p.window.GetMenu()->IsMenuItemEnabled(33563));
  p.window.SendCommand(33563);
  CSessionPlannerDlg* first = p.window.SessionPlanner();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_EQ(first->GetPlacementVersion(), 0x20002);
  // Without a settings file the stop is a day after the start.
  double start = 0, stop = 0;
  ASSERT_TRUE(ParseDateTimeText(first->GetDlgItemText(CSessionPlannerDlg::kStartField), start));
  ASSERT_TRUE(ParseDateTimeText(first->GetDlgItemText(CSessionPlannerDlg::kStopField), stop));
  EXPECT_EQ(stop - start, 86400.0);
  // Changed on the first planner so that the 0 found on the second shows it is a new object and
  // not the old one shown again.
  first->showSeconds = 1;
  CSessionPlannerDlg* second = p.window.OpenSessionPlanner();
  ASSERT_EQ(p.window.SessionPlanner(), second);
  EXPECT_EQ(second->showSeconds, 0);
  // Its IOD export asks the main dialog, which has no active observatory here.
  p.main.activeObservatoryFlag = false;
  // The star catalog is marked valid so that the missing observatory is the only reason left for
  // the refusal.
  p.main.starCatalog.settings.valid = true;
  ArtSatRequest request;
  request.results.emplace_back().times = {1704164645.0};
  // With a catalog number the rows become records, and the export gets as far as checking the
  // observatory.
  request.results[0].tleCatalogNumber = "25544";
  request.results[0].ephemeris.emplace_back();
  second->ShowEphemeris("", kPlannerSourceSatellite, &request);
  second->List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  // Drops earlier boxes, so the count below covers the export alone.
  boxes.clear();
  EXPECT_FALSE(second->ExportSelectedRows());
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text,
            "Please specify Observatory information\r\nSettings->Observatory");
  EXPECT_FALSE(std::filesystem::exists(data.path() / "observations_iod_format.txt"));
}

// Clicks the middle of a column's header, as a user does to sort. The ASSERT inside leaves only
// this helper, not the test that calls it.
void ClickHeader(CSessionPlannerDlg& dlg, int column) {
  auto* tree = qobject_cast<QTreeWidget*>(dlg.List().GetWidget());
  ASSERT_NE(tree, nullptr);
  QHeaderView* header = tree->header();
  const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                  header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// The cells of one column from top to bottom as now listed, so comparing them checks both content
// and order.
std::vector<std::string> Column(CSessionPlannerDlg& dlg, int column) {
  std::vector<std::string> cells;
  for (int row = 0; row < dlg.List().GetItemCount(); ++row)
    cells.push_back(dlg.List().GetItemText(row, column));
  return cells;
}

// Opened from the main menu: the altitude filter, the header's order, the mean place of the
// chosen rows and its copy, and the windows its Ephemeris menu opens.
TEST(SessionPlannerUiTest, FilterSortCopyAndTheEphemerisSources) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  Program p;
  varnu::test::ChooseMenuItem(p.window, "&Tools", "Session Planner");
  CSessionPlannerDlg* planner = p.window.SessionPlanner();
  ASSERT_NE(planner, nullptr);
  ArtSatRequest request;
  SatEntry& entry = request.results.emplace_back();
  // Target, Sun and Moon altitudes; the last row has none (as the rows of a text ephemeris).
  const struct {
    float target, sun, moon;
    double ra, dec;
  } rows[] = {{40, -20, 10, 10.0, 20.0},
              {10, -20, 10, 20.0, 30.0},
              {60, -5, 10, 30.0, 40.0},
              {30, -20, -30, 40.0, 50.0},
              {0, 0, 0, 50.0, 60.0}};
  // The points are 600 s apart in the order of the table, so putting them in time order leaves
  // them as written.
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SatEphemerisPoint point = Point(rows[i].target, 0, rows[i].ra, rows[i].dec);
    point.sunAltitude = rows[i].sun;
    point.moonAltitude = rows[i].moon;
    entry.times.push_back(1717200000.0 + 600.0 * double(i));
    entry.ephemeris.push_back(point);
  }
  planner->ShowEphemeris("", kPlannerSourceSatellite, &request);
  // The filter is off at first, so the limits hide none of the five.
  ASSERT_EQ(planner->List().GetItemCount(), 5);

  // The limits are greyed until the filter is on; then target 20..90, Sun below -10, Moon
  // above 0 keep the first row and the row without altitudes.
  const int minTarget = CSessionPlannerDlg::kMinMoon + 4;
  // The limit fields have consecutive ids in the order Moon, Sun, target, minimum before maximum;
  // offset 4 is therefore the minimum target and offset 3 the maximum Sun.
  ASSERT_NE(planner->GetDlgItem(minTarget), nullptr);
  EXPECT_FALSE(planner->GetDlgItem(minTarget)->IsWindowEnabled());
  varnu::test::PressButton(*planner, "Enable Filter");
  EXPECT_TRUE(planner->GetDlgItem(minTarget)->IsWindowEnabled());
  planner->SetDlgItemText(CSessionPlannerDlg::kMinMoon, "0");
  planner->SetDlgItemText(CSessionPlannerDlg::kMinMoon + 3, "-10");
  planner->SetDlgItemText(minTarget, "20");
  varnu::test::PressButton(*planner, "Refresh Filter");
  // Target 10 is below 20, the Sun at -5 is above -10, and the Moon at -30 is below 0. That
  // removes the second, third and fourth rows.
  EXPECT_EQ(Column(*planner, 9), (std::vector<std::string>{"40.0", "0.0"}));
  // A limit just past -90 by less than the slack passes; one further is refused and keeps the list.
  planner->SetDlgItemText(CSessionPlannerDlg::kMinMoon, "-90.00005");
  varnu::test::PressButton(*planner, "Refresh Filter");
  EXPECT_TRUE(boxes.boxes().empty());
  // With the Moon's minimum near -90, the fourth row with its Moon at -30 returns; target and Sun
  // limits still hide the other two.
  EXPECT_EQ(Column(*planner, 9), (std::vector<std::string>{"40.0", "30.0", "0.0"}));
  planner->SetDlgItemText(CSessionPlannerDlg::kMinMoon, "-90.001");
  varnu::test::PressButton(*planner, "Refresh Filter");
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "[Min moon altitude] must be >= [-90.000000]");
  EXPECT_EQ(Column(*planner, 9).size(), 3u);
  boxes.clear();
  // Switching the filter off does not switch off the check: the text -90.001 is still in the
  // field, so the refresh is refused once more.
  varnu::test::PressButton(*planner, "Enable Filter");
  varnu::test::PressButton(*planner, "Refresh Filter");
  EXPECT_EQ(boxes.boxes().size(), 1u);
  planner->SetDlgItemText(CSessionPlannerDlg::kMinMoon, "-90");
  varnu::test::PressButton(*planner, "Refresh Filter");
  // The valid limit lets the refresh through, and with the filter off the five rows are back.
  ASSERT_EQ(planner->List().GetItemCount(), 5);

  // By altitude, then by Sun altitude; the magnitude column keeps the order it finds.
  ClickHeader(*planner, 9);
  EXPECT_EQ(Column(*planner, 9), (std::vector<std::string>{"0.0", "10.0", "30.0", "40.0", "60.0"}));
  // A second click on the same header reverses the order.
  ClickHeader(*planner, 9);
  EXPECT_EQ(Column(*planner, 9), (std::vector<std::string>{"60.0", "40.0", "30.0", "10.0", "0.0"}));
  ClickHeader(*planner, CSessionPlannerDlg::kVisibilityColumn);
  // None of the points is in shadow, so the cells all read 1.00 and give no reason to move a row.
  EXPECT_EQ(Column(*planner, 9), (std::vector<std::string>{"60.0", "40.0", "30.0", "10.0", "0.0"}));
  ClickHeader(*planner, 10);
  // Three rows share a Sun altitude of -20, so only the two ends are checked, not the order among
  // the equal ones.
  EXPECT_EQ(Column(*planner, 10).front(), "-20.0");
  EXPECT_EQ(Column(*planner, 10).back(), "0.0");
  // "Num" brings back the order in which the rows were listed.
  ClickHeader(*planner, 0);
  EXPECT_EQ(Column(*planner, 9), (std::vector<std::string>{"40.0", "10.0", "60.0", "30.0", "0.0"}));
  EXPECT_EQ(Column(*planner, 0), (std::vector<std::string>{"1", "2", "3", "4", "5"}));

  // Two chosen rows: their mean place on the line, and from its '[' to the clipboard.
  for (int row = 0; row < planner->List().GetItemCount(); ++row) {
    // Rows are recognised by their RA text, so the selection does not depend on where sorting has
    // put them.
    const std::string ra = planner->List().GetItemText(row, 3);
    const bool chosen = ra == FormatRaHms(10.0) || ra == FormatRaHms(30.0);
    planner->List().SetItemState(row, chosen ? LVIS_SELECTED : 0, LVIS_SELECTED);
  }
  // (10, 20) and (30, 40): the direction of their mean vector.
  const std::string expected = "[01 15 53.19] [+30 22 38.0]";
  // The line is written when the selection timer fires, so the event loop has to run. The minute
  // is only an upper bound.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return planner->GetDlgItemText(CSessionPlannerDlg::kInfoText) ==
               "Ephemeris coordinates=" + expected;
      },
      60000))
      << planner->GetDlgItemText(CSessionPlannerDlg::kInfoText);
  varnu::test::PressButton(*planner, "Copy");
  // Only the bracketed part is copied; the words before the first '[' stay behind.
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), expected);
  EXPECT_EQ(planner->GetDlgItemText(CSessionPlannerDlg::kCopy), "Copy OK");
  // The button's caption returns after the two seconds of the copy timer, which also needs the
  // event loop.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return planner->GetDlgItemText(CSessionPlannerDlg::kCopy) == "Copy"; }, 60000));

  // The Ephemeris menu opens the windows whose ephemerides come back to the planner.
  varnu::test::ChooseMenuItem(*planner, "&Ephemeris", "Attach from Find_Orb...");
  ASSERT_NE(p.window.FindOrbHandler(), nullptr);
  // The Find_Orb window must know that its result is meant for the planner, not merely be open.
  EXPECT_EQ(p.window.FindOrbHandler()->TargetKind(), kInstanceTargetPlanner);
  varnu::test::ChooseMenuItem(*planner, "&Ephemeris", "Attach from JPL Horizons...");
  EXPECT_NE(p.window.JplInterface(), nullptr);
}

// The chosen rows' mean place is the mean direction: rows on both sides of RA 0h average at 0h,
// not 12h away.
TEST(SessionPlannerUiTest, MeanPlaceOfTheChosenRowsIsTheirMeanDirection) {
  varnu::test::ScopedDataDir data;
  // Plain averages would give RA 180 for 359 and 1, and declination -10 for the second case. The
  // mean vector gives RA 0 and about -10.23, because points spread along a parallel average to one
  // nearer the pole. On a single meridian, 20 and 40 simply give 30.
  const struct {
    std::vector<std::array<double, 2>> places;
    std::string line;
  } cases[] = {
      {{{359.0, 0.0}, {1.0, 0.0}}, "[00 00 00.00] [+00 00 00.0]"},
      {{{345.0, -10.0}, {15.0, -10.0}, {0.0, -10.0}}, "[00 00 00.00] [-10 13 39.3]"},
      {{{90.0, 20.0}, {90.0, 40.0}}, "[06 00 00.00] [+30 00 00.0]"},
  };
  for (const auto& c : cases) {
    // A new planner for each case, so the line left by the case before cannot satisfy the wait.
    Planner p;
    ArtSatRequest request;
    SatEntry& entry = request.results.emplace_back();
    for (const auto& place : c.places) {
      // The number of times added so far serves as the counter: 0, 600 and 1200 s after the first.
      entry.times.push_back(1717200000.0 + 600.0 * double(entry.times.size()));
      entry.ephemeris.push_back(Point(30, 0, place[0], place[1]));
    }
    p.dlg.ShowEphemeris("", kPlannerSourceSatellite, &request);
    // Selecting row by row restarts the selection timer, and the wait below ends once the line
    // covers the full set.
    for (int row = 0; row < p.dlg.List().GetItemCount(); ++row)
      p.dlg.List().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          return p.dlg.GetDlgItemText(CSessionPlannerDlg::kInfoText) ==
                 "Ephemeris coordinates=" + c.line;
        },
        60000))
        << c.line << " shown: " << p.dlg.GetDlgItemText(CSessionPlannerDlg::kInfoText);
  }
}

// "Attach from JPL Horizons..." and the Horizons window's answer for the planner's range, from
// the service that service_hosts.txt names (a loopback stand-in), in the planner's rows.
TEST(SessionPlannerUiTest, HorizonsAnswerForThePlannersRangeFillsItsRows) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  varnu::test::HorizonsStandin horizons;
  // Written before the Program is created, so that the address is in place before the program can
  // look it up.
  std::ofstream(data.path() / "service_hosts.txt") << "jpl_horizons=" << horizons.Url() << "\n";
  const double t0 = 1705262400.0;  // 2024-01-14 20:00:00 UTC
  horizons.t0 = t0;
  // 2.4 a day is 0.1 an hour, far more than the tolerance of 1e-5 used below, so a row matched
  // with the wrong hour would fail.
  horizons.raPerDay = 2.4;
  Program p;
  p.main.activeObservatoryFlag = true;
  p.main.observatory.name = "Backyard";
  varnu::test::ChooseMenuItem(p.window, "&Tools", "Session Planner");
  CSessionPlannerDlg* planner = p.window.SessionPlanner();
  ASSERT_NE(planner, nullptr);
  // In UTC mode the field texts go into the request without a shift, and can be compared with
  // START_TIME and STOP_TIME as typed.
  planner->CheckDlgButton(CSessionPlannerDlg::kUtcMode, platform::ui::BST_CHECKED);
  planner->SetDlgItemText(CSessionPlannerDlg::kStartField, "2024-01-14 20:00:00");
  planner->SetDlgItemText(CSessionPlannerDlg::kStopField, "2024-01-14 22:00:00");
  // Choice 1 is "10 min", which is the STEP_SIZE expected in the request.
  planner->Item<platform::ui::CComboBox>(CSessionPlannerDlg::kStepChoice)->SetCurSel(1);
  varnu::test::ChooseMenuItem(*planner, "&Ephemeris", "Attach from JPL Horizons...");
  CJPLInterfaceDlg* jpl = p.window.JplInterface();
  ASSERT_NE(jpl, nullptr);
  jpl->Item<platform::ui::CComboBox>(CJPLInterfaceDlg::kLookupCombo)->SetCurSel(3);
  // The change is sent by hand: by Win32 convention, setting a combo box's selection from code
  // sends no notification.
  jpl->SendCommand(CJPLInterfaceDlg::kLookupCombo, platform::ui::CBN_SELCHANGE);
  jpl->SetDlgItemText(CJPLInterfaceDlg::kTargetCombo, "29P");
  varnu::test::ChooseMenuItem(*jpl, "&Ephemeris", "Attach to Session Planner");
  // The answer comes over a socket, so the rows appear only while the event loop runs. On a
  // timeout the Horizons window's log is printed.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !planner->Rows().empty(); }, 60000))
      << jpl->GetDlgItem(CJPLInterfaceDlg::kLog)->GetWindowText();
  // The planner's range and step went into the request.
  const std::vector<std::string> batches = horizons.Batches();
  // One attachment makes exactly one request.
  ASSERT_EQ(batches.size(), 1u);
  for (const char* line :
       {"START_TIME='2024-01-14 20:00:00'", "STOP_TIME='2024-01-14 22:00:00'", "STEP_SIZE='10min'"})
    EXPECT_NE(batches[0].find(line), std::string::npos) << line << "\n" << batches[0];
  for (std::size_t i = 0; i < planner->Rows().size(); ++i) {
    const PlannerRow& row = planner->Rows()[i];
    EXPECT_NEAR(row.time, t0 + 3600.0 * double(i), 1.0) << i;  // the stand-in's hourly rows
    EXPECT_NEAR(row.ra, horizons.RaAt(row.time), 1e-5) << i;
  }
  // With the filter off, no row may be missing from the list.
  EXPECT_EQ(planner->List().GetItemCount(), static_cast<int>(planner->Rows().size()));
  EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
}

// The inputs go to settings_session_planner.dat only once they pass, and a new planner opened
// from the menu shows them again.
TEST(SessionPlannerUiTest, InputsThatPassAreKeptForTheNextPlanner) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  const fs::path file = data.path() / "settings_session_planner.dat";
  Program p;
  varnu::test::ChooseMenuItem(p.window, "&Tools", "Session Planner");
  CSessionPlannerDlg* planner = p.window.SessionPlanner();
  ASSERT_NE(planner, nullptr);
  planner->CheckDlgButton(CSessionPlannerDlg::kUtcMode, platform::ui::BST_UNCHECKED);
  planner->SetDlgItemText(CSessionPlannerDlg::kZoneOffset, "5.5");
  planner->SetDlgItemText(CSessionPlannerDlg::kStartField, "2024-06-01 12:00:00");
  // The stop lies an hour before the start, so the range is refused although both texts are valid
  // dates.
  planner->SetDlgItemText(CSessionPlannerDlg::kStopField, "2024-06-01 11:00:00");
  std::string start, stop;
  int step = 0;
  EXPECT_FALSE(planner->GetTimeRangeText(start, stop, step));
  // A refused input must not create the settings file.
  EXPECT_FALSE(fs::exists(file));
  planner->SetDlgItemText(CSessionPlannerDlg::kStopField, "2024-06-02 06:00:00");
  varnu::test::PressButton(*planner, "Enable Filter");
  planner->SetDlgItemText(CSessionPlannerDlg::kMinMoon + 4, "20");
  // The range is valid by now; a maximum Sun of -91 makes the limits the only reason for the
  // second refusal.
  planner->SetDlgItemText(CSessionPlannerDlg::kMinMoon + 3, "-91");
  EXPECT_FALSE(planner->GetTimeRangeText(start, stop, step));
  EXPECT_FALSE(fs::exists(file));
  planner->SetDlgItemText(CSessionPlannerDlg::kMinMoon + 3, "-12");
  ASSERT_TRUE(planner->GetTimeRangeText(start, stop, step));
  // Noon at an offset of 5.5 hours is 06:30 UTC, so the half hour must survive the reading.
  EXPECT_EQ(start, "2024-06-01 06:30:00");

  const std::vector<unsigned char> bytes = varnu::test::ReadFileBytes(file);
  ASSERT_EQ(bytes.size(), 380u);
  // The offsets count from the end of the four-byte version at the start of the file, hence the 4
  // added here. Copying with memcpy avoids reading a number through a misaligned pointer.
  const auto int32At = [&](std::size_t at) {
    std::int32_t v = 0;
    std::memcpy(&v, bytes.data() + 4 + at, 4);
    return v;
  };
  const auto doubleAt = [&](std::size_t at) {
    double v = 0;
    std::memcpy(&v, bytes.data() + 4 + at, 8);
    return v;
  };
  std::int32_t version = 0;
  std::memcpy(&version, bytes.data(), 4);
  EXPECT_EQ(version, 0x20002);
  EXPECT_EQ(bytes[4], 0);  // local dates
  // The start is stored as typed, in local time, and not as the UTC text returned above.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 5)), "2024-06-01 12:00:00");
  EXPECT_EQ(int32At(264), 6);  // the whole hours of the offset
  EXPECT_EQ(bytes[4 + 268], 1);
  // The maximum Sun and the minimum target lie eight bytes apart, as neighbours in the same order
  // as the fields in the window.
  EXPECT_EQ(doubleAt(296), -12.0);
  EXPECT_EQ(doubleAt(304), 20.0);
  EXPECT_EQ(int32At(320), 1);

  // The menu creates another planner, so the values below come from the file and not from the old
  // window's controls.
  varnu::test::ChooseMenuItem(p.window, "&Tools", "Session Planner");
  CSessionPlannerDlg* next = p.window.SessionPlanner();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->GetDlgItemText(CSessionPlannerDlg::kStartField), "2024-06-01 12:00:00");
  EXPECT_EQ(next->GetDlgItemText(CSessionPlannerDlg::kZoneOffset), "5.5");
  EXPECT_EQ(next->IsDlgButtonChecked(CSessionPlannerDlg::kUtcMode), platform::ui::BST_UNCHECKED);
  EXPECT_EQ(next->IsDlgButtonChecked(CSessionPlannerDlg::kFilterEnabled),
            platform::ui::BST_CHECKED);
  // Typed as "20" but shown as "20.0", because the limits are written to their fields with one
  // decimal.
  EXPECT_EQ(next->GetDlgItemText(CSessionPlannerDlg::kMinMoon + 4), "20.0");
  // The stored filter setting also frees the limit fields when the window opens, without a click
  // on the box.
  EXPECT_TRUE(next->GetDlgItem(CSessionPlannerDlg::kMinMoon + 4)->IsWindowEnabled());
}

// The list's date format comes from the settings file alone: format 0 gives decimal days.
TEST(SessionPlannerUiTest, DateFormatOfTheSettingsFile) {
  varnu::test::ScopedDataDir data;
  SessionPlannerSettings stored;
  stored.dateFormat = 0;
  stored.zoneHours = 2;
  // Saved before the planner is opened, as it loads its settings only while it is being
  // initialised.
  ASSERT_TRUE(SaveSessionPlannerSettings(stored));
  Program p;
  varnu::test::ChooseMenuItem(p.window, "&Tools", "Session Planner");
  CSessionPlannerDlg* planner = p.window.SessionPlanner();
  ASSERT_NE(planner, nullptr);
  const double times[] = {1717236000.0};  // 2024-06-01 10:00:00 UTC
  // Fixed times are the shortest way to a row: the date cells need nothing but its time.
  planner->SetFixedTimes(times);
  ASSERT_EQ(planner->List().GetItemCount(), 1);
  // Ten hours are 10/24 = 0.416667 of a day. The local cell is two hours later, at noon, which is
  // 0.5.
  EXPECT_EQ(planner->List().GetItemText(0, 1), "2024-06-1.416667");
  EXPECT_EQ(planner->List().GetItemText(0, 2), "2024-06-1.500000");
}

}  // namespace
