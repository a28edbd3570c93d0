// The uncertainty plot as a user meets it: the viewer on a plate-solved set, "Uncertainty
// Plot" from its menu, an object's variant orbits fetched from a loopback orbit server, placed
// by the known-object positions and drawn on the view.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "orbits/known_object_settings.h"
#include "orbits/mpcorb.h"
#include "orbits/mpcorb_line.h"
#include "orbits/mpcorb_line_fixture.h"
#include "orbits/two_body_positions.h"
#include "orbits/ui/known_objects_test_fixture.h"
#include "orbits/ui/uncertainty_plot_dlg.h"
#include "tests/loopback_server.h"
#include "tests/window_shot.h"
#include "tracker/synthetic_fits_set.h"
#include "viewer/ui/viewer_session_fixture.h"

namespace {

constexpr int kCmdUncertaintyPlot = 33505;
constexpr int kCmdLoadKnownObjects = 32828;
constexpr int kSide = 160;
// Mean anomaly changes of the variants; the last lies far off the others.
constexpr double kVariants[] = {0.0, 0.0004, -0.0004, 0.0008, 0.005};

std::string VariantLine(double delta) {
  char anomaly[16];
  std::snprintf(anomaly, sizeof anomaly, "%9.5f", 310.55432 + delta);
  return varnu::test::MpcorbLine(
      varnu::test::WithFields(varnu::test::ErosFields(), {{27, anomaly}}));
}

// Where the nominal orbit stands, seen from the Earth's centre, at the first frame's
// mid-exposure (20:00:00 plus half of 60 s): the frames are centred there.
SkyPosition NominalPlace() {
  std::vector<OrbitRecord> list;
  ParseMpcorbLine(VariantLine(0.0), list, kElementsVariant);
  EXPECT_EQ(list.size(), 1u);
  if (list.empty()) return {};
  ComputeTwoBodyPositions(list, 1709323230.0);
  return {list[0].computedRa, list[0].computedDec};
}

std::size_t CountColour(const QImage& image, QRgb colour) {
  std::size_t n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == colour;
  return n;
}

TEST(ImgViewerUncertaintyPlotUiTest, VariantOrbitsFromTheServerAreDrawnOnTheView) {
  const SkyPosition centre = NominalPlace();
  varnu::test::Loopback<> server;
  std::string answer;
  for (double d : kVariants) answer += VariantLine(d);
  std::atomic<int> queries = 0;
  server.server().Post("/cgi-bin/showobsorbs.cgi",
                       [&](const httplib::Request& req, httplib::Response& res) {
                         ++queries;
                         const std::string label = req.get_param_value("Obj");
                         res.set_content(label == "P21xYz"   ? answer
                                         : label == "P21one" ? VariantLine(0.0)
                                                             : "",
                                         "text/plain");
                       });
  server.Start();
  varnu::test::ViewerSession s([&](const std::string& folder) {
    FitsFramesLayout layout{3, kSide};
    layout.ra = centre.ra;
    layout.dec = centre.dec;
    return WriteFitsFrames(folder, std::vector<std::uint16_t>(3 * kSide * kSide, 1200), layout);
  });
  ASSERT_NE(s.viewer, nullptr);
  std::ofstream(s.data.path() / "service_hosts.txt")
      << "minor_planet_center_cgi=" << server.Url("") << "\n";
  ASSERT_TRUE(SaveKnownObjectSettings(KnownObjectSettings{}));

  s.Command(kCmdUncertaintyPlot);
  CUncertaintyPlotDlg* plot = s.viewer->UncertaintyPlotWindow();
  ASSERT_NE(plot, nullptr);
  plot->SetDlgItemText(CUncertaintyPlotDlg::kLabelCombo, "P21xYz");
  plot->SendCommand(CUncertaintyPlotDlg::kGenerateButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !plot->Points().empty(); }, 60000))
      << (s.boxes.boxes().empty() ? "" : s.boxes.boxes().back().text);
  EXPECT_EQ(queries, 1);
  EXPECT_TRUE(s.boxes.boxes().empty());

  // Every variant is on the frame; the nominal one leads, and only the far one lies past the
  // threshold.
  const auto points = plot->Points();
  ASSERT_EQ(points.size(), std::size(kVariants));
  EXPECT_EQ(points[0].distance, 0.0);
  for (const UncertaintyPlotPoint& p : points) {
    EXPECT_GT(p.x, 0.0);
    EXPECT_LT(p.x, kSide);
    EXPECT_GT(p.y, 0.0);
    EXPECT_LT(p.y, kSide);
  }
  EXPECT_GT(points[3].distance, points[1].distance);
  EXPECT_GT(points[4].distance, points[3].distance * 3.0);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_LE(points[i].distance, points[i].threshold) << i;
  EXPECT_GT(points[4].distance, points[4].threshold);

  // The nominal position is drawn in the first colour of the scale.
  const QRgb green = 0x00FF00;
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return CountColour(s.viewer->View().ViewImage(), green) > 0; }, 10000));
  plot->SendCommand(CUncertaintyPlotDlg::kNominalButton);
  EXPECT_NEAR(s.viewer->centreX, points[0].x, 1.0);
  EXPECT_NEAR(s.viewer->centreY, points[0].y, 1.0);
  varnu::test::SaveWindowShot(*plot->GetWidget(), "uncertainty_plot");

  plot->SendCommand(CUncertaintyPlotDlg::kShowCheck);
  EXPECT_TRUE(QTest::qWaitFor([&] { return CountColour(s.viewer->View().ViewImage(), green) == 0; },
                              10000));

  // One variant alone has no spread: it is drawn in the first colour too.
  plot->SendCommand(CUncertaintyPlotDlg::kShowCheck);
  plot->SetDlgItemText(CUncertaintyPlotDlg::kLabelCombo, "P21one");
  plot->SendCommand(CUncertaintyPlotDlg::kGenerateButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return plot->Points().size() == 1; }, 60000));
  EXPECT_EQ(plot->Points()[0].threshold, 0.0);
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return CountColour(s.viewer->View().ViewImage(), green) > 0; }, 10000));

  // The menu item makes a new window in place of the open one, which took the plot with it.
  s.Command(kCmdUncertaintyPlot);
  ASSERT_NE(s.viewer->UncertaintyPlotWindow(), nullptr);
  EXPECT_TRUE(s.viewer->UncertaintyPlotWindow()->Points().empty());
  EXPECT_EQ(s.viewer->UncertaintyPlotWindow()->GetDlgItemText(CUncertaintyPlotDlg::kLabelCombo),
            "P21one");
}

}  // namespace

namespace {

TEST(ImgViewerUncertaintyPlotUiTest, VariantOrbitsAloneDoNotPassForALoadedDatabase) {
  struct Case {
    int kind;
    bool loads;
  };
  for (const Case c : {Case{kElementsVariant, true}, Case{kElementsMpcorb, false}}) {
    varnu::test::KnownWindow w;
    KnownObjectSettings known;
    known.precisePositions = 0;
    ASSERT_TRUE(SaveKnownObjectSettings(known));
    MPCORB& database = w.p.main.Mpcorb();
    OrbitRecord held;
    held.elementType = c.kind;
    database.orbits().push_back(held);
    CImgViewerDlg* viewer = w.p.window.OpenImageViewer();
    ASSERT_NE(viewer, nullptr);
    viewer->SendCommand(kCmdLoadKnownObjects);
    database.WaitForLoad();
    database.WaitForPositions();
    QApplication::processEvents();
    // No MPCORB.DAT in the data folder: a load that was started fails and says so.
    const bool failed = !w.boxes.boxes().empty() &&
                        w.boxes.boxes().back().text ==
                            "MPCORB file cannot be read\r\nVerify correct path in Settings->MPCORB";
    EXPECT_EQ(failed, c.loads) << c.kind;
    EXPECT_EQ(w.p.window.KnownObjects() != nullptr, !c.loads) << c.kind;
    database.orbits().clear();
  }
}

}  // namespace
