// Standard Fields as a user reaches it from the image viewer: "Download Fields..." against a
// loopback VSX and plotter service, the replacement confirmed, the lists saved, and the stars
// on the plate-solved first image listed in the Standard Stars window.

#include "photometry/ui/standard_fields_dlg.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QTest>
#include <fstream>

#include "foundation/paths.h"
#include "platform/message_box.h"
#include "shell/ui/test_program.h"
#include "tests/loopback_server.h"
#include "tests/menu_choice.h"
#include "tests/template_checks.h"
#include "tests/window_shot.h"
#include "viewer/ui/img_viewer_test_fixture.h"

namespace {

// Command id that the tests send to the image viewer to open the Standard Fields window.
constexpr int kStandardFields = 33736;

// Sets up a running program with loaded frames, an open image viewer and a local web service that
// answers both download stages. The members are destroyed in reverse order, so the loaded set
// outlives the program that borrows its frames.
struct Road {
  varnu::test::LoadedSet set{true};
  Program program;
  CImgViewerDlg* viewer = nullptr;
  varnu::test::Loopback<> service;
  varnu::test::MessageBoxRecorder boxes;
  std::atomic<int> requests{0};

  Road() {
    program.main.runFrames = std::move(set.main.runFrames);
    viewer = program.window.OpenImageViewer();
    const WCSSolution& wcs = program.main.FirstFrame()->plateSolution();
    // Both sky positions are derived from the frame's own plate solution: pixel (20, 30) lies on
    // the image, and (900, 30) lies beyond its edge.
    const SkyPosition on = wcs.PixelToSky(20, 30), off = wcs.PixelToSky(900, 30);
    const auto cell = [](double deg) { return "<td>x [" + std::to_string(deg) + "&deg;]</td>"; };
    // Two lambdas called on the spot build one table row each. The first star has B 12.300 and V
    // 11.800, which gives the B-V of 0.5000 checked later.
    const std::string row = [&](SkyPosition p, const char* auid) {
      return std::string("<tr><td>") + auid + "</td>" + cell(p.ra) + cell(p.dec) +
             "<td>118</td><td>na</td><td>12.300 (0.010)</td><td>11.800 (0.010)</td><td>x</td>"
             "<td>11.500 (0.02)</td><td>11.2 (0.03)</td></tr>";
    }(on, "000-AAA-001") + [&](SkyPosition p, const char* auid) {
      return std::string("<tr><td>") + auid + "</td>" + cell(p.ra) + cell(p.dec) +
             "<td>120</td><td>na</td><td>13.0 (0.01)</td><td>12.5 (0.01)</td><td>x</td>"
             "<td>12.2 (0.02)</td><td>12.0 (0.03)</td></tr>";
    }(off, "000-AAA-002");
    service.server().Post(
        "/vsx/index.php", [this, on](const httplib::Request&, httplib::Response& res) {
          ++requests;
          res.set_content("<StandardField><Id>7</Id><Name>Test field</Name><RA>" +
                              std::to_string(on.ra) + "</RA><Dec>" + std::to_string(on.dec) +
                              "</Dec><Fov>30</Fov><Count>2</Count></StandardField>",
                          "application/xml");
        });
    service.server().Post(
        "/vsp/photometry/", [this, row](const httplib::Request&, httplib::Response& res) {
          ++requests;
          res.set_content("<table><tbody>" + row + "</tbody></table>", "text/html");
        });
    service.Start();
    // The temporary stream is closed at the end of this statement, so the host entry is on disk
    // before a test opens the dialog.
    std::ofstream(set.data.path() / "service_hosts.txt") << "aavso_vsx=" << service.Url("") << "\n";
  }
  ~Road() {
    // The viewer is closed while the frames still exist; they are released afterwards.
    program.window.CloseImageViewer();
    program.main.runFrames.clear();
  }
};

TEST(StandardFieldsUiTest, TemplatesFit) {
  varnu::test::ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(CStandardFieldsDlg::kTemplate);
  varnu::test::ExpectTemplateTextsFit(CStandardStarsDlg::kTemplate);
}

TEST(StandardFieldsUiTest, DownloadReplacesSavesAndListsTheStarsOnTheImage) {
  Road r;
  ASSERT_NE(r.viewer, nullptr);
  r.viewer->SendCommand(kStandardFields);
  CStandardFieldsDlg* dlg = r.program.window.StandardFields();
  ASSERT_NE(dlg, nullptr);
  r.boxes.AnswerWith(platform::IDYES);
  varnu::test::PressButton(*dlg, "Download Fields...");
  // Waiting this way keeps the event loop running, which the posted step and log messages need.
  // The awaited line is logged after both files have been written.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return dlg->LogBox().GetWindowText().find(
                   "Fields and stars have been updated and saved to disk.") != std::string::npos;
      },
      60000));
  // The first box asks whether to replace the existing fields, the second whether to accept the
  // new list.
  ASSERT_EQ(r.boxes.boxes().size(), 2u);
  EXPECT_EQ(r.boxes.boxes()[1].text,
            "Old list contains [0] fields and [0] total stars\r\nNew list contains [1] fields "
            "and [2] total stars\r\nProceed with replacement?");
  EXPECT_EQ(dlg->List().GetItemCount(), 1);
  // Column 7 is "Actual", which here equals the two stars in the served table.
  EXPECT_EQ(dlg->List().GetItemText(0, 7), "2");
  // Both stars are saved, including the one off the image; the position test affects just the star
  // window.
  EXPECT_EQ(ReadStarsFile(DataFolderFile("/saved_aavso_list_std_stars.dat")).size(), 2u);
  // The window made after the replacement takes the place of the one made on opening.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return dlg->StarsWindow() && dlg->StarsWindow()->List().GetItemCount() > 0; }, 60000));
  CStandardStarsDlg* stars = dlg->StarsWindow();
  EXPECT_EQ(stars->List().GetItemCount(), 1) << "one star lies off the image";
  EXPECT_EQ(stars->List().GetItemText(0, 3), "000-AAA-001");
  // Column 6 is B-V, computed by the window as 12.300 - 11.800.
  EXPECT_EQ(stars->List().GetItemText(0, 6), "0.5000");
  EXPECT_TRUE(varnu::test::SaveWindowShot(*dlg->GetWidget(), "standard_fields"));
  EXPECT_TRUE(varnu::test::SaveWindowShot(*stars->GetWidget(), "standard_stars"));
}

TEST(StandardFieldsUiTest, DecliningTheQuestionMakesNoRequest) {
  Road r;
  ASSERT_NE(r.viewer, nullptr);
  r.viewer->SendCommand(kStandardFields);
  CStandardFieldsDlg* dlg = r.program.window.StandardFields();
  ASSERT_NE(dlg, nullptr);
  r.boxes.AnswerWith(platform::IDNO);
  varnu::test::PressButton(*dlg, "Download Fields...");
  // LoadStdFields returns on "no" before it sets its busy flag or starts a thread, so neither
  // stage reaches the service.
  EXPECT_FALSE(dlg->Busy());
  EXPECT_EQ(r.requests, 0);
}

}  // namespace
