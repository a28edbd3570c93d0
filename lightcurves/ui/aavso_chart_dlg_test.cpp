// The AAVSO Star Table as a user reaches it: the image viewer's "Download AAVSO chart..." on
// a plate-solved frame with a catalog, the loopback plotter answering with its chart page and
// the chart's XML; the table lists the stars on the image, the catalog takes them in place of
// the stars beside them, and the comparison-star list takes the chart id on an add.

#include "lightcurves/ui/aavso_chart_dlg.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QTest>
#include <fstream>
#include <mutex>

#include "foundation/sexagesimal_text.h"
#include "foundation/ui/progress_dlg.h"
#include "photometry/ui/comp_stars_active_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/loopback_server.h"
#include "tests/template_checks.h"
#include "tests/window_shot.h"
#include "viewer/ui/img_view_ctrl.h"
#include "viewer/ui/img_viewer_test_fixture.h"

namespace {

// Command number of the viewer's chart download, sent directly instead of through the menu.
constexpr int kDownloadChart = 33776;

// Makes one table entry for a star at a given pixel. The position goes through the frame's own
// plate solution and into sexagesimal text, so the dialog must parse and project it back to find
// the star. B 12.300 and V 11.800 are the same for each star.
std::string StarXml(const WCSSolution& wcs, const char* auid, double x, double y) {
  const SkyPosition sky = wcs.PixelToSky(x, y);
  const RaDecFields f = FormatRaDecFields(sky.ra, sky.dec);
  return std::string("<list-item><auid>") + auid + "</auid><ra>" + f.hours + ":" + f.minutes + ":" +
         f.seconds + "</ra><dec>" + f.degrees + ":" + f.arcminutes + ":" + f.arcseconds +
         "</dec><label>118</label><bands><list-item><band>B</band><mag>12.300</mag><error>0.02"
         "</error></list-item><list-item><band>V</band><mag>11.800</mag><error>0.01</error>"
         "</list-item></bands></list-item>";
}

// Sets up the program with a plate-solved frame, an open viewer and a local plotter. The catalog
// starts empty; tests add stars where they need them.
struct Road {
  varnu::test::LoadedSet set{true};
  Program program;
  CImgViewerDlg* viewer = nullptr;
  varnu::test::Loopback<> plotter;
  std::mutex mutex;
  std::vector<std::string> paths;
  std::string page =
      "<html><p>Report this sequence as <strong>X27123AB</strong> in the "
      "chart</p></html>";

  Road() {
    // The frames have to be in the program before FirstFrame is asked for its plate solution
    // below.
    program.main.runFrames = std::move(set.main.runFrames);
    viewer = program.window.OpenImageViewer();
    const WCSSolution& wcs = program.main.FirstFrame()->plateSolution();
    // The first star lies on the image; the second, at x = 5000, is far outside it and should be
    // counted but not listed.
    const std::string xml = "<chart>" + StarXml(wcs, "000-AAA-001", 10, 12) +
                            StarXml(wcs, "000-AAA-002", 5000, 12) + "</chart>";
    // The handler reads page through this at request time, so a test may replace it after
    // construction. The XML is copied instead, being a local of the constructor.
    plotter.server().Get("/vsp/photometry/",
                         [this](const httplib::Request& r, httplib::Response& res) {
                           Record(r.path);
                           res.set_content(page, "text/html");
                         });
    plotter.server().Get("/vsp/api/chart/X27123AB/",
                         [this, xml](const httplib::Request& r, httplib::Response& res) {
                           Record(r.path);
                           res.set_content(xml, "application/xml");
                         });
    plotter.Start();
    // Written after Start, when the plotter's address can be asked for, and before any test sends
    // the command that leads to a request.
    std::ofstream(set.data.path() / "service_hosts.txt") << "aavso_vsp=" << plotter.Url("") << "\n";
  }
  // The viewer is closed before the frames it shows are cleared.
  ~Road() {
    program.window.CloseImageViewer();
    program.main.runFrames.clear();
  }
  // Runs on the server's threads while the test reads the paths on its own, hence the lock.
  void Record(const std::string& path) {
    std::lock_guard lock(mutex);
    paths.push_back(path);
  }
  CatalogStar& AddCatalogStar(double x, double y) {
    const SkyPosition sky = program.main.FirstFrame()->plateSolution().PixelToSky(x, y);
    return program.main.starCatalog.AddStar("cat", "", sky.ra, sky.dec, 12.0, {}, kCatalogUcac4,
                                            kStarFromCatalog | kStarInMagnitudeLimits);
  }
};

TEST(AavsoChartUiTest, TemplateFits) {
  varnu::test::ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(CAAVSOChartDlg::kTemplate);
}

// No catalog star is added here, so the command must end in the message box without creating the
// chart window.
TEST(AavsoChartUiTest, RefusedWithoutACatalog) {
  Road r;
  ASSERT_NE(r.viewer, nullptr);
  varnu::test::MessageBoxRecorder boxes;
  r.viewer->SendCommand(kDownloadChart);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text,
            "Please load Star Catalog first.\r\nGo to File->Load Star Catalog");
  EXPECT_EQ(r.program.window.AavsoChart(), nullptr);
}

TEST(AavsoChartUiTest, TheTableReplacesCatalogStarsAndItsChartIdReachesTheCompStars) {
  Road r;
  ASSERT_NE(r.viewer, nullptr);
  r.AddCatalogStar(15, 12);  // 5 pixels from the table star: replaced
  r.AddCatalogStar(40, 40);  // stays
  r.viewer->SendCommand(kDownloadChart);
  CAAVSOChartDlg* chart = r.program.window.AavsoChart();
  ASSERT_NE(chart, nullptr);
  // Waiting this way keeps the event loop running, which the posted download messages need in
  // order to arrive. The list fills last, so a row in it means both steps are over.
  ASSERT_TRUE(QTest::qWaitFor([&] { return chart->List().GetItemCount() > 0; }, 60000));
  EXPECT_EQ(chart->GetDlgItemText(CAAVSOChartDlg::kChartIdEdit), "X27123AB");
  EXPECT_EQ(chart->List().GetItemCount(), 1) << "the second star lies off the image";
  // Column 5 is (B-V): 12.300 − 11.800 = 0.500.
  EXPECT_EQ(chart->List().GetItemText(0, 5), "0.500");
  const auto& stars = r.program.main.starCatalog.stars;
  // Two stars before, one replaced by the table star and one kept, makes two again; the table star
  // comes last.
  ASSERT_EQ(stars.size(), 2u);
  EXPECT_STREQ(stars.back().id, "000-AAA-001");
  EXPECT_EQ(stars.back().flags, 0x47);
  EXPECT_EQ(stars.front().flags, kStarFromCatalog) << "0x02 cleared on the kept star";
  EXPECT_TRUE(varnu::test::SaveWindowShot(*chart->GetWidget(), "aavso_star_table"));

  // A second request while none runs is taken; the busy flags were cleared.
  EXPECT_FALSE(chart->Busy());
  // The chart id is meant to reach the comparison stars when one is added, so a table star is
  // added here and the id read back.
  CCompStarsActiveDlg* active = r.program.window.OpenCompStarsActive();
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->AddCompStar(stars.back(), true), 0);
  EXPECT_EQ(active->Stars().chartId(), "X27123AB");
}

// The id contains slashes and dots, which could change the path of the second request. The dialog
// must refuse it and stop after the chart page.
TEST(AavsoChartUiTest, AChartIdThatIsNotLettersAndDigitsIsNotRequested) {
  Road r;
  ASSERT_NE(r.viewer, nullptr);
  r.page = "<p>Report this sequence as <strong>X1/../../admin</strong></p>";
  r.AddCatalogStar(40, 40);
  r.viewer->SendCommand(kDownloadChart);
  CAAVSOChartDlg* chart = r.program.window.AavsoChart();
  ASSERT_NE(chart, nullptr);
  // Gives empty text until the progress window exists, so the wait below can poll it from the
  // start.
  const auto logged = [&] {
    CProgressDlg* log = r.program.window.ProgressLog();
    return log ? log->Log().GetWindowText() : std::string();
  };
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return logged().find("Chart identifier refused") != std::string::npos; }, 60000));
  std::lock_guard lock(r.mutex);
  // The recorded paths prove that the table was never asked for, which the log line alone would
  // not show.
  EXPECT_EQ(r.paths, std::vector<std::string>{"/vsp/photometry/"});
  // The one star added above is still alone, so the refused chart left the catalog untouched.
  EXPECT_EQ(r.program.main.starCatalog.stars.size(), 1u);
}

}  // namespace
