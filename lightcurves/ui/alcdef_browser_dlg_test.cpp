// The Lightcurve Database window opened from the Photometry Sets window's menu, against a
// loopback server answering with the database's list and an object's ALCDEF file: search,
// the day's cache, the 10-second wait, and an object's import after the question.

#include "lightcurves/ui/alcdef_browser_dlg.h"

#include <gtest/gtest.h>

#include <QTest>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "lightcurves/alcdef_file.h"
#include "photometry/ui/photometry_dlg.h"
#include "tests/list_context_menu.h"
#include "tests/list_header_click.h"
#include "tests/loopback_server.h"
#include "tests/menu_choice.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::ui;
using namespace varnu::test;

// The number 433 is a whole word in the first row and a part of 1433 in the second, which tells
// the two search modes apart. 2147483647, the largest 32-bit integer, stands in the row of an
// object without a number or name.
constexpr char kCsv[] =
    "433,Eros,1898 DQ,x,16.84,10.31,0.46,0,0,0.25,5.270,0,1.49,2,2451545.0,2460000.5\r\n"
    "1433,Geramtina,1938 UE,x,30.0,11.1,0.15,0,0,0.07,3.72,0,0.3,2,2455000.5,2455001.5\r\n"
    "2147483647,,2015 TB145,x,0.6,20.0,0.15,0,0,0.06,2.94,0,0.5,1,0,0\r\n";

// Builds the object's file with the program's own writer: two sets one day apart with three points
// each, which the import has to bring back as two sets of three entries.
std::string ObjectFile() {
  PhotoSetList sets;
  for (int night = 0; night < 2; ++night) {
    sets.push_back(std::make_unique<PhotoSet>(night + 1));
    SetFieldText(sets.back()->metadata->objectNumber, "433");
    SetFieldText(sets.back()->metadata->objectName, "Eros");
    for (int i = 0; i < 3; ++i) {
      PhotoEntry e;
      e.jd = 2460324.5 + night + i * 0.01;
      e.magMeasured = 11.0 + 0.1 * i;
      e.magError = 0.01;
      sets.back()->Add(e);
    }
  }
  return AlcdefFileText(sets);
}

TEST(AlcdefBrowserDlgUiTest, TemplateFits) {
  ScopedDataDir data;
  ExpectTemplateTextsFit(CALCDEFBrowserDlg::kTemplate);
}

TEST(AlcdefBrowserDlgUiTest, SearchCacheAndImport) {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  Loopback<> server;
  // The server answers on threads of its own, hence the atomic counter here and the mutex around
  // the path.
  std::atomic<int> listRequests = 0;
  std::string objectPath;
  std::mutex pathMutex;
  server.server().Get("/alcdef_browser.csv", [&](const httplib::Request&, httplib::Response& res) {
    ++listRequests;
    res.set_content(kCsv, "text/csv");
  });
  const std::string object = ObjectFile();
  server.server().Get(R"(/alcdef_files/.*)",
                      [&](const httplib::Request& req, httplib::Response& res) {
                        std::lock_guard lock(pathMutex);
                        objectPath = req.path;
                        res.set_content(object, "text/plain");
                      });
  server.Start();
  // Must be written before the browser is created, as its constructor reads the hosts. The
  // temporary stream closes at the end of the statement, so the file is complete by then.
  std::ofstream(data.path() / "service_hosts.txt")
      << "lightcurve_database=" << server.Url("") << "\n";

  CPhotometryDlg sets(nullptr);
  ASSERT_TRUE(sets.Create());
  // One set is already there, so the import has to ask what to do with it.
  sets.Session().sets.push_back(std::make_unique<PhotoSet>(1));
  sets.RefreshMeasurements();
  std::unique_ptr<CALCDEFBrowserDlg> browser;
  sets.openLightcurveDatabase = [&] {
    browser = std::make_unique<CALCDEFBrowserDlg>(nullptr, [&] { return &sets; });
    ASSERT_TRUE(browser->Create());
    browser->ShowWindow(SW_SHOW);
  };
  ChooseMenuItem(sets, "&File", "Search Lightcurve Database...");
  ASSERT_TRUE(browser);
  CALCDEFBrowserDlg& b = *browser;
  EXPECT_TRUE(b.IsDlgButtonChecked(CALCDEFBrowserDlg::kWholeWord));
  const auto searchEnabled = [&] {
    return b.GetDlgItem(CALCDEFBrowserDlg::kSearch)->IsWindowEnabled();
  };
  // Waits before pressing, because the button stays disabled for a while after the previous
  // results appear. The press disables it again at once, so the second wait ends only when this
  // search is over.
  const auto search = [&](const char* text) {
    EXPECT_TRUE(QTest::qWaitFor(searchEnabled, 10000));
    b.SetDlgItemText(CALCDEFBrowserDlg::kSearchText, text);
    PressButton(b, "Search");
    EXPECT_TRUE(QTest::qWaitFor(searchEnabled, 10000));
  };

  // As a whole word, 433 finds Eros but not 1433.
  search("433");
  ASSERT_EQ(b.List().GetItemCount(), 1);
  EXPECT_EQ(b.List().GetItemText(0, 2), "Eros");
  EXPECT_EQ(listRequests, 1);
  EXPECT_TRUE(fs::exists(data.path() / "alcdef_browser_last_downloaded.dat"));
  EXPECT_NE(b.Log().GetWindowText().find("Received HTTP 200 [OK] from server."), std::string::npos);

  // The box starts out checked, so this press turns whole-word matching off, and 1433 is found as
  // well.
  PressButton(b, "Whole word only");
  search("433");
  EXPECT_EQ(b.List().GetItemCount(), 2);
  EXPECT_EQ(listRequests, 1);  // the day-old list is shown again

  // Without the record of the last download the stored list no longer counts as fresh, so the
  // search wants the server again. The first attempt was less than 10 seconds ago, so it is
  // refused and no second request is made.
  fs::remove(data.path() / "alcdef_browser_last_downloaded.dat");
  search("TB145");
  EXPECT_EQ(listRequests, 1);
  EXPECT_NE(b.Log().GetWindowText().find("Please wait at least 10 seconds before trying again."),
            std::string::npos);
  // A refused search doesn't rebuild the list; the two rows of the search before remain.
  EXPECT_EQ(b.List().GetItemCount(), 2);

  // Row 0 is Eros, the first line of the list, as no sort was chosen.
  b.List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return b.GetDlgItem(CALCDEFBrowserDlg::kImport)->IsWindowEnabled(); }));
  // The answer is set before the press, since the question comes up by itself when the download
  // ends.
  boxes.AnswerWith(platform::IDYES);
  PressButton(b, "Import Object");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.boxes().empty(); }, 10000));
  EXPECT_EQ(boxes.boxes()[0].caption, "Import Object");
  EXPECT_NE(boxes.boxes()[0].text.find("holds 1 set(s)"), std::string::npos);
  // Two sets and not three: Yes replaced the set that was there.
  ASSERT_TRUE(QTest::qWaitFor([&] { return sets.List().GetItemCount() == 2; }, 10000));
  EXPECT_EQ(sets.Session().sets[0]->entries.size(), 3u);
  EXPECT_STREQ(sets.Session().sets[1]->metadata->objectName, "Eros");
  {
    std::lock_guard lock(pathMutex);
    // The name is made of the object's number and name with a space between; the server hands over
    // the path already decoded, so the space is not seen as %20.
    EXPECT_EQ(objectPath, "/alcdef_files/ALCDEF_433 Eros.txt");
  }
  EXPECT_TRUE(SaveWindowShot(*b.GetWidget(), "lightcurve_database"));

  // The history keeps each text once, the latest first.
  EXPECT_EQ(LoadLightcurveDbHistory(), (std::vector<std::string>{"TB145", "433"}));
}

// Rows whose columns each sort in an order of their own; "astraea" is lower case.
constexpr char kSortCsv[] =
    "2147483647,,2015 TB145,x,0.6,20.0,0.15,0,0,0.06,2.94,0,0.5,1,2457000.5,2457001.5\r\n"
    "433,Eros,1898 DQ,x,16.84,10.31,0.46,0,0,0.25,5.270,0,1.49,2,2451545.0,2460000.5\r\n"
    "5,astraea,A845 XA,x,106.7,6.99,0.15,0,0,0.27,16.8,0,0.3,12,2440000.5,2459000.5\r\n"
    "1433,Geramtina,1938 UE,x,30.0,11.1,0.15,0,0,0.07,3.72,0,0.3,3,2455000.5,2455003.5\r\n";

TEST(AlcdefBrowserDlgUiTest, HeaderClicksSortTheRows) {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  Loopback<> server;
  server.server().Get("/alcdef_browser.csv", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(kSortCsv, "text/csv");
  });
  server.Start();
  std::ofstream(data.path() / "service_hosts.txt")
      << "lightcurve_database=" << server.Url("") << "\n";
  CPhotometryDlg sets(nullptr);
  ASSERT_TRUE(sets.Create());
  std::unique_ptr<CALCDEFBrowserDlg> browser;
  sets.openLightcurveDatabase = [&] {
    browser = std::make_unique<CALCDEFBrowserDlg>(nullptr, [&] { return &sets; });
    ASSERT_TRUE(browser->Create());
    browser->ShowWindow(SW_SHOW);
  };
  ChooseMenuItem(sets, "&File", "Search Lightcurve Database...");
  ASSERT_TRUE(browser);
  CALCDEFBrowserDlg& b = *browser;
  PressButton(b, "Search");
  ASSERT_TRUE(QTest::qWaitFor([&] { return b.List().GetItemCount() == 4; }, 10000));
  // Rows are told apart by designation, column 3, which differs in all four; the name is empty in
  // one of them.
  const auto names = [&] {
    std::vector<std::string> texts;
    for (int r = 0; r < b.List().GetItemCount(); ++r) texts.push_back(b.List().GetItemText(r, 3));
    return texts;
  };
  // Several columns hold numbers that would sort differently as text: by lightcurve count the
  // order is 1, 2, 3, 12, while as text 12 would come before 2. The spans in column 13 are 1, 3,
  // 8455.5 and 19000 days, an order that neither date column needs to share.
  const struct {
    int column;
    std::vector<std::string> order;  // designations, ascending
  } cases[] = {
      {1, {"A845 XA", "1898 DQ", "1938 UE", "2015 TB145"}},  // unnumbered last
      {2, {"2015 TB145", "1898 DQ", "1938 UE", "A845 XA"}},  // by byte: "" < "E" < "G" < "a"
      {3, {"1898 DQ", "1938 UE", "2015 TB145", "A845 XA"}},
      {4, {"2015 TB145", "1898 DQ", "1938 UE", "A845 XA"}},
      {5, {"A845 XA", "1898 DQ", "1938 UE", "2015 TB145"}},
      {8, {"2015 TB145", "1938 UE", "1898 DQ", "A845 XA"}},
      {10, {"2015 TB145", "1898 DQ", "1938 UE", "A845 XA"}},
      {11, {"A845 XA", "1898 DQ", "1938 UE", "2015 TB145"}},
      {13, {"2015 TB145", "1938 UE", "1898 DQ", "A845 XA"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    // The first click on a column that isn't sorted yet gives the ascending order.
    ClickListHeader(b.List(), c.column);
    EXPECT_EQ(names(), c.order);
    ClickListHeader(b.List(), c.column);  // again: the other way round
    EXPECT_EQ(names(), std::vector<std::string>(c.order.rbegin(), c.order.rend()));
  }
  // The list has no context menu of its own.
  EXPECT_EQ(ChooseFromRowMenu(b.List(), 0, "anything"), "");
  EXPECT_TRUE(boxes.boxes().empty());
}

// Calls the comparison directly, without a window, for values and columns that clicks on the
// header don't reach.
TEST(AlcdefBrowserListTest, ValuesThatAreNotNumbersAndColumnsPastTheLast) {
  CMyALCDEFBrowserListCtrl list;
  LightcurveDbRow a, b;
  a.period = std::nan("");
  b.period = 3.0;
  const auto compare = [&](const LightcurveDbRow& x, const LightcurveDbRow& y, int column) {
    return list.OnCompareItems(reinterpret_cast<std::intptr_t>(&x),
                               reinterpret_cast<std::intptr_t>(&y), column);
  };
  // NaN is neither equal to nor less than a number, so the result is 1 whichever side it is on.
  EXPECT_EQ(compare(a, b, 8), 1);
  EXPECT_EQ(compare(b, a, 8), 1);
  EXPECT_EQ(compare(b, b, 8), 0);
  b.period = 4.0;
  LightcurveDbRow c = b;
  c.period = 3.0;
  EXPECT_EQ(compare(c, b, 8), -1);
  EXPECT_EQ(compare(b, c, 8), 1);
  // 14 is the first number past the last column, 13; a negative column must compare as equal too.
  for (int column : {14, 20, -1}) EXPECT_EQ(compare(c, b, column), 0) << column;
  b.name = "Zeta";
  c.name = "alpha";
  EXPECT_EQ(compare(b, c, 2), -1);  // upper case first
  EXPECT_EQ(compare(c, b, 2), 1);
}

}  // namespace
