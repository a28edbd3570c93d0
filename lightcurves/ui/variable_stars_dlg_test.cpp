// The Known Variable Stars window as a user meets it: opened from the image viewer's menu on a
// plate-solved frame, filled from a loopback VizieR server answering as VSX does, its stars
// marked in the viewer, picked by a double click, sorted, exported, sent to another server and
// closed while a query hangs; and its settings window.

#include "lightcurves/ui/variable_stars_dlg.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>

#include "lightcurves/vsx_test_server.h"
#include "platform/ui/choosers.h"
#include "tests/list_context_menu.h"
#include "tests/list_header_click.h"
#include "tests/loopback_server.h"
#include "tests/menu_choice.h"
#include "tests/template_checks.h"
#include "tests/window_shot.h"
#include "viewer/ui/img_viewer_program_fixture.h"
#include "viewer/ui/star_info_dlg.h"
#include "viewer/view_mouse.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::ui;
using namespace varnu::test;

// The side is shared by the pixel buffer, the reference pixel of the plate solution and the
// frame's edge, so the three stay consistent.
constexpr int kFrameSide = 200;  // 30 arcminutes at 9"/pixel

// Gives both frames in one buffer, 2 x 200 x 200 = 80000 values, in a repeating ramp from 1000 to
// 1299.
std::vector<std::uint16_t> Pixels() {
  std::vector<std::uint16_t> pixels(2u * kFrameSide * kFrameSide);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = 1000 + (i * 7) % 300;
  return pixels;
}

// The position is in image pixels and becomes RA and Dec only in Reply. The other fields are the
// texts of the catalogue row, so blanks and missing values reach the parser as written.
struct Star {
  double x, y;
  const char* max;
  const char* min;
  const char* period;
  const char* type;
  const char* name;
};
// Each star covers one case of the derived columns: two magnitudes with a period, a "(" that makes
// 0.800 an amplitude instead of a magnitude, and a maximum alone.
constexpr Star kStars[] = {
    {40, 60, "12.400", "13.100", "    0.5647890000", "EA", "V0339 Del"},
    {150, 30, "13.200", "(0.800", "", "RRAB", "ASAS J004012+0006.1"},
    {120, 170, "11.000", "", "", "VAR", "Gaia DR3 4321"},
};

// The program with its viewer on two 200 x 200 frames, the first given a plate solution once
// asked, and a loopback VizieR server whose first and fifth mirrors answer.
struct VariableStarsProgram {
  // Declared first, so the recorder exists before the program is built and is destroyed after it.
  MessageBoxRecorder boxes;
  ProgramViewer pv{Pixels(), kFrameSide};
  Loopback<> server;
  // Atomic because the server's handlers change them on their own threads while the test thread
  // reads them.
  std::atomic<int> firstRequests{0}, fifthRequests{0};
  std::atomic<bool> hang{false};

  VariableStarsProgram() {
    // All mirrors are the same loopback server, so the /m0 to /m8 prefix of the path is what tells
    // which mirror the program asked.
    server.server().Post("/m0/viz-bin/asu-tsv", [this](const httplib::Request&,
                                                       httplib::Response& res) {
      ++firstRequests;
      if (!hang) return res.set_content(Reply(), "text/tab-separated-values");
      // The head goes out first and the provider then waits in Hold, so the client sits in a reply
      // that has begun but not ended. Returning false breaks the transfer off instead of
      // completing it.
      res.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
        sink.write(kVsxHead, std::strlen(kVsxHead));
        server.Hold();
        return false;
      });
    });
    server.server().Post("/m4/viz-bin/asu-tsv",
                         [this](const httplib::Request&, httplib::Response& res) {
                           ++fifthRequests;
                           // The head without a row is a valid reply that holds no stars, which is
                           // a different case from a server that fails.
                           res.set_content(kVsxHead, "text/tab-separated-values");
                         });
    server.Start();
    // The file goes into the data folder that pv has set up. The stream closes at the end of the
    // constructor, so the lines are on disk before a test starts a query.
    std::ofstream hosts(pv.set.data.path() / "service_hosts.txt");
    for (int k = 0; k < 9; ++k)
      hosts << "vizier_server_" << k << "=" << server.Url("/m") << k << "\n";
  }
  CImgViewerDlg& Viewer() { return *pv.viewer; }
  CSkyloomWnd& Window() { return pv.program.window; }
  const WCSSolution& Solution() const { return pv.program.main.FirstFrame()->plateSolution(); }
  // Puts RA 10, Dec 0.1 at the middle of the frame, with 0.0025 degrees (9 arcseconds) to a pixel
  // and RA growing to the left. The inverse is computed after the CD terms it comes from, and the
  // solution is declared valid last.
  void PlateSolve() {
    ImgFrame& f = *pv.program.main.runFrames[0];
    WCSSolution& s = f.plateSolution();
    s.kind = 1;
    s.CRVAL1 = 10.0;
    s.CRVAL2 = 0.1;
    s.CRPIX1 = s.CRPIX2 = kFrameSide / 2.0;
    s.CD1_1 = -0.0025;
    s.CD2_2 = 0.0025;
    s.ComputeCdInverse();
    f.SetPlateSolutionValid(true);
  }
  // Turns the pixel positions into sky positions with the frame's own solution, so PlateSolve must
  // have run before a request arrives.
  std::string Reply() const {
    std::string reply = kVsxHead;
    for (const Star& s : kStars)
      reply += VsxRow(Solution(), s.x, s.y, s.max, s.min, s.period, s.type, s.name) + "\n";
    // At x = -40 this star rounds to a negative column and must be dropped, which is why Open
    // expects three rows from four.
    reply += VsxRow(Solution(), -40, 100, "9.000", "9.500", "1", "SR", "off the frame") + "\n";
    return reply;
  }
  // Opens the window from the viewer's menu and waits for its list.
  CVariableStarsDlg& Open(int rows = 3) {
    // Without a plate solution the menu command only shows an error box and opens no window.
    PlateSolve();
    ChooseMenuItem(Viewer(), "&Photometry", "Load Variable Stars");
    CVariableStarsDlg* w = Window().VariableStars();
    EXPECT_NE(w, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->Query()->Busy(); }, 30000));
    // A second wait is needed because the worker clears its busy flag before it posts the message
    // that ends the query, so the list can still be empty when Busy turns false.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->List().GetItemCount() == rows; }, 30000));
    return *w;
  }
  // Reads from the top row down, so the result also shows the current sort order.
  std::vector<std::string> Column(CVariableStarsDlg& w, int column) {
    std::vector<std::string> texts;
    for (int r = 0; r < w.List().GetItemCount(); ++r)
      texts.push_back(w.List().GetItemText(r, column));
    return texts;
  }
  std::vector<int> SelectedRows(CVariableStarsDlg& w) {
    std::vector<int> rows;
    for (int r = 0; r < w.List().GetItemCount(); ++r)
      if (w.List().GetItemState(r, LVIS_SELECTED)) rows.push_back(r);
    return rows;
  }
  // The view point of an image pixel.
  QPoint ViewPoint(double x, double y) {
    // Goes through the view's current placement, so a test can name image pixels wherever the view
    // has been moved.
    const FramePixel p = DisplayToViewPixel(Viewer().View().Placement(), PixelPosition{x, y});
    return {p.x, p.y};
  }
  // Pixels of the variable stars' green within 5 view pixels of an image pixel.
  int GreenAround(double x, double y) {
    // grab renders the widget at the time of the call. The count covers a square of 11 x 11
    // pixels, leaves out points beyond the widget and takes only the exact colour.
    const QImage image = Viewer().View().GetWidget()->grab().toImage();
    const QPoint c = ViewPoint(x, y);
    int count = 0;
    for (int dy = -5; dy <= 5; ++dy)
      for (int dx = -5; dx <= 5; ++dx)
        if (image.valid(c.x() + dx, c.y() + dy) &&
            image.pixelColor(c.x() + dx, c.y() + dy) == QColor(0, 200, 0))
          ++count;
    return count;
  }
  // Sends the double click event alone, without the presses and releases around it. sendEvent
  // returns after the handler has run, so a selection made there can be checked at once, while
  // centring may still be pending.
  void DoubleClick(double x, double y) {
    QWidget* view = Viewer().View().GetWidget();
    const QPoint at = ViewPoint(x, y);
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(at), view->mapToGlobal(QPointF(at)),
                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &e);
  }
};

TEST(VariableStarsDlgUiTest, TemplatesFit) {
  ScopedDataDir data;
  ExpectTemplateTextsFit(CVariableStarsDlg::kTemplate);
  ExpectTemplateTextsFit(CSettingsVariableStarsDlg::kTemplate);
}

TEST(VariableStarsDlgUiTest, ThreeKnownVariablesOfAPlateSolvedFrameMarkedInTheViewer) {
  VariableStarsProgram p;
  // Chosen before PlateSolve on purpose, to meet the refusal.
  ChooseMenuItem(p.Viewer(), "&Photometry", "Load Variable Stars");
  EXPECT_EQ(BoxTexts(p.boxes), "Error: The first image must be plate solved\n");
  EXPECT_EQ(p.Window().VariableStars(), nullptr);
  // Shows that the frame itself has no pixel of the mark colour, so the later counts can come only
  // from marks.
  for (const Star& s : kStars) EXPECT_EQ(p.GreenAround(s.x, s.y), 0);

  CVariableStarsDlg& w = p.Open();
  EXPECT_EQ(w.GetPlacementVersion(), 0x20000);
  EXPECT_EQ(p.firstRequests, 1);
  EXPECT_EQ(p.Column(w, 9),
            (std::vector<std::string>{"V0339 Del", "ASAS J004012+0006.1", "Gaia DR3 4321"}));
  const SkyPosition first = p.Solution().PixelToSky(40, 60);
  EXPECT_EQ(w.List().GetItemText(0, 1), PrintfText("%f", first.ra));
  // Row 1: the amplitude is 13.1 - 12.4 = 0.7, and 0.564789 days x 24 = 13.555 hours. Row 2: the
  // minimum is 13.2 + 0.8 = 14.0. Row 3 has no second value and no period, so those cells show
  // dashes.
  const std::vector<std::vector<std::string>> rows = {
      {"1", "12.400", "13.100", "0.700", "0.565", "13.555", "EA"},
      {"2", "13.200", "14.000", "0.800", "---", "---", "RRAB"},
      {"3", "11.000", "---", "---", "---", "---", "VAR"},
  };
  for (int r = 0; r < 3; ++r) {
    const std::vector<int> columns = {0, 3, 4, 5, 6, 7, 8};
    for (std::size_t k = 0; k < columns.size(); ++k)
      EXPECT_EQ(w.List().GetItemText(r, columns[k]), rows[r][k]) << r << " " << columns[k];
  }
  // The marks may appear only with a later repaint, so the first star is waited for and the others
  // are then checked directly.
  EXPECT_TRUE(QTest::qWaitFor([&] { return p.GreenAround(40, 60) > 0; }, 10000));
  for (const Star& s : kStars) EXPECT_GT(p.GreenAround(s.x, s.y), 0) << s.name;
  // No star lies near the middle, so green here would mean marks drawn in the wrong place.
  EXPECT_EQ(p.GreenAround(100, 100), 0);
  SaveWindowShot(*w.GetWidget(), "variable_stars");
  SaveWindowShot(*p.Viewer().GetWidget(), "variable_stars_in_viewer");

  // Not shown: the marks go, and the choice is kept.
  ChooseMenuItem(w, "&View", "Show in Image Viewer");
  EXPECT_EQ(p.GreenAround(40, 60), 0);
  // The file is read while the window is still open: the choice is saved when it is made, not on
  // closing.
  EXPECT_EQ(ReadFileBytes(p.pv.set.data.path() / "settings_variable_stars.dat").at(4), 0);
  ChooseMenuItem(w, "&View", "Show in Image Viewer");
  EXPECT_GT(p.GreenAround(40, 60), 0);
  // The only box is still the one from before the plate solution; opening and toggling added none.
  EXPECT_EQ(BoxTexts(p.boxes), "Error: The first image must be plate solved\n");
}

TEST(VariableStarsDlgUiTest, DoubleClickInTheViewerPicksTheStarWithinFivePixels) {
  VariableStarsProgram p;
  CVariableStarsDlg& w = p.Open();
  CImgViewerDlg& viewer = p.Viewer();
  // 4.2 pixels from the second star: its row, and the view stays on the clicked pixel.
  p.DoubleClick(153, 33);
  EXPECT_EQ(p.SelectedRows(w), std::vector<int>{1});
  // Selecting a row can itself centre the viewer on the star. Waiting until nothing is pending
  // proves that the view was not moved from 153, 33 to 150, 30 afterwards.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !w.CentringPending(); }, 5000));
  EXPECT_EQ(viewer.centreX, 153);
  EXPECT_EQ(viewer.centreY, 33);
  // Clears the selection, so the empty result below comes from the next double click and not from
  // a leftover row.
  w.List().SetItemState(1, 0, LVIS_SELECTED);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !w.CentringPending(); }, 5000));
  // 5 pixels away: nothing.
  p.DoubleClick(155, 30);
  EXPECT_TRUE(p.SelectedRows(w).empty());
  EXPECT_EQ(viewer.centreX, 155);
  // Called directly, without a click: 4.9 pixels is inside the limit that exactly 5 misses. The
  // centre stays at 155, so this way of selecting does not move the view either.
  w.SelectNearest(150 + 4.9, 30);
  EXPECT_EQ(p.SelectedRows(w), std::vector<int>{1});
  EXPECT_TRUE(QTest::qWaitFor([&] { return !w.CentringPending(); }, 5000));
  EXPECT_EQ(viewer.centreX, 155);

  // A row the user clicks centres the viewer on its star.
  auto* tree = qobject_cast<QTreeWidget*>(w.List().GetWidget());
  ASSERT_NE(tree, nullptr);
  // A real mouse click on the third row, in contrast to the selections above, is what moves the
  // view. The list is still in reply order, so item 2 is the star at 120, 170.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                    tree->visualItemRect(tree->topLevelItem(2)).center());
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return std::abs(viewer.centreX - 120) <= 1 && std::abs(viewer.centreY - 170) <= 1; },
      5000));

  // The context menu's "View Star Info" shows the selected row's star.
  EXPECT_EQ(ChooseFromRowMenu(w.List(), 2, "View Star Info"), "View Star Info");
  ASSERT_NE(p.Window().StarInfo(), nullptr);
  EXPECT_NE(p.Window().StarInfo()->GetDlgItemText(kStarInfoRightBox).find("Name: [Gaia DR3 4321]"),
            std::string::npos)
      << p.Window().StarInfo()->GetDlgItemText(kStarInfoRightBox);
}

TEST(VariableStarsDlgUiTest, SortExportAndAnotherServer) {
  VariableStarsProgram p;
  CVariableStarsDlg& w = p.Open();
  const auto clickHeader = [&](int column) { ClickListHeader(w.List(), column); };
  clickHeader(3);  // MagMax as derived: 11.0, 12.4, 13.2
  EXPECT_EQ(p.Column(w, 0), (std::vector<std::string>{"3", "1", "2"}));
  clickHeader(9);
  EXPECT_EQ(p.Column(w, 9),
            (std::vector<std::string>{"ASAS J004012+0006.1", "Gaia DR3 4321", "V0339 Del"}));
  // A second click on the same header reverses the order. The names now run V, G, A, which are the
  // stars 1, 3 and 2.
  clickHeader(9);
  EXPECT_EQ(p.Column(w, 0), (std::vector<std::string>{"1", "3", "2"}));

  // CSV: list order, derived values, 0 rather than "---"; an existing file is kept on No.
  const fs::path target = p.pv.set.dir.path() / "variables.csv";
  // The chooser answers with a .txt name while the test reads variables.csv, so the export has to
  // replace the extension.
  const auto previous =
      SetChooserHandler([&](const ChooserRequest& r) -> std::optional<std::string> {
        EXPECT_EQ(r.filter, "CSV files (*.csv)|*.csv|All Files (*.*)|*.*||");
        return (p.pv.set.dir.path() / "variables.txt").string();
      });
  ChooseMenuItem(w, "&File", "E&xport CSV...");
  // Opened as binary so that the "\r\n" line ends are compared as they were written.
  std::ifstream in(target, std::ios::binary);
  const std::string csv(std::istreambuf_iterator<char>(in), {});
  const SkyPosition s3 = p.Solution().PixelToSky(120, 170);
  EXPECT_EQ(csv.substr(0, csv.find("\r\n") + 2),
            "Num,RA,Dec,MagMax,MagMin,Amp,PeriodDays,PeriodHours,Type,Name\r\n");
  // Star 3 has only a maximum of 11.0, so its minimum, amplitude and both periods are written as
  // zeros with six decimals.
  EXPECT_NE(csv.find(PrintfText("3,%f,%f,11.000000,0.000000,0.000000,0.000000,0.000000,VAR,"
                                "Gaia DR3 4321\r\n",
                                s3.ra, s3.dec)),
            std::string::npos)
      << csv;
  EXPECT_NE(csv.find("2,"), std::string::npos);
  // The temporary stream closes at the end of the statement, so the file holds exactly this word
  // when the export finds it.
  std::ofstream(target) << "kept";
  p.boxes.AnswerWith(platform::IDNO);
  ChooseMenuItem(w, "&File", "E&xport CSV...");
  EXPECT_EQ(p.boxes.boxes().back().text, "File exists.  Overwrite it?");
  std::ifstream again(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), "kept");
  // The handler holds references to this test's locals and must not stay installed after they are
  // gone.
  SetChooserHandler(previous);

  // The fifth server item: stored as index 4, and the reload asks that mirror, which knows no
  // star here.
  CMenu* servers = nullptr;
  // The submenu is looked up by its text, so the test does not depend on its place in the menu
  // bar.
  for (int i = 0; i < w.GetMenu()->GetMenuItemCount(); ++i)
    if (w.GetMenu()->GetMenuString(i) == "&Server") servers = w.GetMenu()->GetSubMenu(i);
  ASSERT_NE(servers, nullptr);
  EXPECT_EQ(servers->GetMenuString(4), "127.0.0.1");
  w.SendCommand(servers->GetMenuItemID(4));
  EXPECT_TRUE(servers->IsMenuItemChecked(servers->GetMenuItemID(4)));
  EXPECT_FALSE(servers->IsMenuItemChecked(servers->GetMenuItemID(0)));
  // The index is a 32-bit number at byte 8 of the settings file, and it is there before any
  // reload.
  EXPECT_EQ(
      Get<std::int32_t>(ReadFileBytes(p.pv.set.data.path() / "settings_variable_stars.dat"), 8), 4);
  // Emptied first, because the wait below ends on any recorded box and the overwrite question is
  // still in the list.
  p.boxes.clear();
  ChooseMenuItem(w, "&View", "&Reload List");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !p.boxes.boxes().empty(); }, 30000));
  EXPECT_EQ(BoxTexts(p.boxes), "Info: No known variable stars in this field\n");
  EXPECT_EQ(p.fifthRequests, 1);
  // Still the one request from opening the window: choosing a server sends nothing by itself, and
  // the reload did not go to the old mirror.
  EXPECT_EQ(p.firstRequests, 1);
  // The worker clears the stars before it asks, so an empty reply leaves no rows from the earlier
  // server.
  EXPECT_EQ(w.List().GetItemCount(), 0);
}

TEST(VariableStarsDlgUiTest, ClosingTheWindowStopsItsQuery) {
  VariableStarsProgram p;
  p.hang = true;
  // Open cannot be used here, as it waits for the query to end.
  p.PlateSolve();
  ChooseMenuItem(p.Viewer(), "&Photometry", "Load Variable Stars");
  CVariableStarsDlg* w = p.Window().VariableStars();
  ASSERT_NE(w, nullptr);
  // Only once the request has reached the server is the query known to be under way when the next
  // commands come.
  EXPECT_TRUE(QTest::qWaitFor([&] { return p.firstRequests == 1; }, 30000));
  ChooseMenuItem(*w, "&View", "&Reload List");
  EXPECT_EQ(BoxTexts(p.boxes), "Error: Loading in progress -- please wait\n");
  // The viewer's command again replaces the window: the hanging query ends with the old one.
  p.hang = false;
  ChooseMenuItem(p.Viewer(), "&Photometry", "Load Variable Stars");
  // The pointer is fetched again because the command replaced the window it pointed to.
  w = p.Window().VariableStars();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return w->List().GetItemCount() == 3; }, 30000));
  // One request for each window: the refused reload sent none.
  EXPECT_EQ(p.firstRequests, 2);
  w->SendCommand(IDCANCEL);
  EXPECT_EQ(p.Window().VariableStars(), nullptr);
  EXPECT_EQ(p.GreenAround(40, 60), 0);
}

TEST(VariableStarsDlgUiTest, SettingsWindow) {
  VariableStarsProgram p;
  CVariableStarsDlg& w = p.Open();
  ChooseMenuItem(w, "&File", "&Settings...");
  CSettingsVariableStarsDlg* s = p.Window().VariableStarSettings();
  ASSERT_NE(s, nullptr);
  // With no settings saved yet, VSX is on and Gaia is off. The path and the magnitude limit cannot
  // be edited until their own switches are on.
  EXPECT_TRUE(s->IsDlgButtonChecked(CSettingsVariableStarsDlg::kVsx));
  EXPECT_FALSE(s->GetDlgItem(CSettingsVariableStarsDlg::kPath)->IsWindowEnabled());
  EXPECT_FALSE(s->GetDlgItem(CSettingsVariableStarsDlg::kMaxMagnitude)->IsWindowEnabled());
  EXPECT_EQ(s->GetDlgItemText(CSettingsVariableStarsDlg::kMaxMagnitude), "18.0");
  EXPECT_NE(s->GetDlgItemText(CSettingsVariableStarsDlg::kNotes).find("Gaia"), std::string::npos);
  const fs::path file = p.pv.set.data.path() / "settings_variable_stars2.dat";

  PressButton(*s, "Enable Gaia Variable Star Source");
  EXPECT_TRUE(s->GetDlgItem(CSettingsVariableStarsDlg::kPath)->IsWindowEnabled());
  // OK with Gaia enabled and no path is refused: the window stays open and nothing is written.
  PressButton(*s, "OK");
  EXPECT_EQ(BoxTexts(p.boxes), "Error: Please specify path to Gaia variable star file\n");
  EXPECT_NE(p.Window().VariableStarSettings(), nullptr);
  EXPECT_FALSE(fs::exists(file));
  PressButton(*s, "Cancel");
  EXPECT_EQ(p.Window().VariableStarSettings(), nullptr);
  EXPECT_FALSE(fs::exists(file));

  // Gaia on with a file, limit 14.0: the next reload lists the Gaia star beside the VSX ones.
  const fs::path gaia = p.pv.set.dir.path() / "gaia_variables.dat";
  const SkyPosition g = p.Solution().PixelToSky(80, 80);
  // Code 8 is DSCT in the type table. The fainter value, 12.6, is the one compared with the limit
  // of 14.0, so the star passes.
  const auto record = GaiaRecord(g.ra, g.dec, 12.0, 12.6, 8);
  std::ofstream(gaia, std::ios::binary).write(reinterpret_cast<const char*>(record.data()), 23);
  ChooseMenuItem(w, "&File", "&Settings...");
  // Cancel has closed the earlier window, so the pointer is fetched anew.
  s = p.Window().VariableStarSettings();
  ASSERT_NE(s, nullptr);
  PressButton(*s, "Enable Gaia Variable Star Source");
  s->SetDlgItemText(CSettingsVariableStarsDlg::kPath, gaia.string());
  PressButton(*s, "Limit by magnitude");
  s->SetDlgItemText(CSettingsVariableStarsDlg::kMaxMagnitude, "14.0");
  PressButton(*s, "OK");
  EXPECT_EQ(p.Window().VariableStarSettings(), nullptr);
  // Read back through the loader the query itself uses, so this checks what the next reload will
  // see.
  const VariableStarSourceSettings saved = LoadVariableStarSourceSettings();
  EXPECT_EQ(saved.gaiaPath, gaia.string());
  EXPECT_EQ(saved.maxMagnitude, 14.0);
  EXPECT_EQ(saved.limitByMagnitude, 1);
  ChooseMenuItem(w, "&View", "&Reload List");
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.List().GetItemCount() == 4; }, 30000));
  // The Gaia stars are added before the VSX ones, so the Gaia star takes the first row.
  EXPECT_EQ(w.List().GetItemText(0, 9), "Gaia");
  EXPECT_EQ(w.List().GetItemText(0, 8), "DSCT");
}

}  // namespace
