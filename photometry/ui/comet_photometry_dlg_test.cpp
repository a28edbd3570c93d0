// The Comet Photometry window as a user reaches it: a plate-solved night with a comet, the
// viewer's "Comet Photometry", the images and origin taken from the viewer, Generate Report, the
// report with its ICQ line and the graph saved; the refusals, the ring lock and the star removal
// undone.

#include "photometry/ui/comet_photometry_dlg.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QAbstractButton>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <numbers>
#include <optional>
#include <sstream>

#include "comets/cobs_submission.h"
#include "comets/ui/cobs_options_dlg.h"
#include "comets/ui/comet_icq_settings_dlg.h"
#include "comets/ui/comet_object_dlg.h"
#include "foundation/printf_text.h"
#include "imagemodel/horizons_rows.h"
#include "photometry/comet_icq.h"
#include "photometry/comet_measure.h"
#include "photometry/comet_report.h"
#include "photometry/ui/aperture_settings_dlg.h"
#include "photometry/ui/comet_results_dlgs.h"
#include "photometry/ui/comp_star_finder_dlg.h"
#include "photometry/ui/comp_star_night_fixture.h"
#include "photometry/ui/comp_stars_active_dlg.h"
#include "platform/ui/choosers.h"
#include "platform/ui/shell_open.h"
#include "plugins/lua_host.h"
#include "plugins/ui/program_plugin_services.h"
#include "reports/observation_context.h"
#include "shell/ui/skyloom_wnd.h"
#include "tests/list_context_menu.h"
#include "tests/loopback_server.h"
#include "tests/menu_choice.h"
#include "tests/template_checks.h"
#include "tests/test_certificate.h"
#include "tests/window_shot.h"

namespace {

using namespace varnu::test;

constexpr int kStarApply = 1942, kCometApply = 1050, kOriginApply = 1051, kNumber = 1945,
              kName = 1946, kEarth = 1327, kSun = 1328, kInnerEdit = 1180, kMiddleEdit = 1181,
              kSkyEdit = 1184, kLock = 1205, kGenerate = 1941, kUpdateImage = 1944,
              kOriginButton = 1943, kNumberApply = 1055, kNameApply = 1056, kTail = 1011;

// What the frame centre holds: a 1/rho coma of this brightness one pixel out, reaching this
// far, and a Gaussian point source of this total catalog magnitude (none at 0).
struct CometCentre {
  double coma = 2500.0;
  double pointMagnitude = 0.0;
  double comaReach = 1e9;
};

// The grid's zero point of total light: catalog magnitude 22 at one count of peak, a star's
// light 2 pi sigma^2 times its peak.
double GridTotalZero() {
  return 22.0 + 2.5 * std::log10(2.0 * std::numbers::pi * kEvalNightSigma * kEvalNightSigma);
}

// The star grid with the centre's light; grid star `variable` shines a magnitude brighter than
// its catalog magnitude.
std::vector<std::uint16_t> CometFrames(int frames, int variable, CometCentre centre = {}) {
  std::vector<std::uint16_t> pixels = EvalStarFrames(frames, 0.0);
  const std::vector<EvalGridStar> grid = EvalStarGrid();
  constexpr int n = kEvalNightSize;
  for (int k = 0; k < frames; ++k)
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const double r = std::hypot(x + 0.5 - 150.5, y + 0.5 - 150.5);
        double more = r < centre.comaReach ? centre.coma / std::max(0.7, r) : 0.0;
        if (centre.pointMagnitude != 0.0)
          more += std::pow(10.0, -0.4 * (centre.pointMagnitude - 22.0)) *
                  std::exp(-r * r / (2 * kEvalNightSigma * kEvalNightSigma));
        if (variable >= 0) {
          const EvalGridStar& s = grid[std::size_t(variable)];
          const double d2 = (x - s.x) * (x - s.x) + (y - s.y) * (y - s.y);
          if (d2 < 100.0)
            more += (std::pow(10.0, 0.4) - 1.0) * s.peak *
                    std::exp(-d2 / (2 * kEvalNightSigma * kEvalNightSigma));
        }
        auto& v = pixels[(std::size_t(k) * n + y) * n + x];
        v = static_cast<std::uint16_t>(std::min(65535.0, v + more));
      }
  return pixels;
}

struct CometNight : ViewerSession {
  explicit CometNight(int variable = -1, CometCentre centre = {})
      : ViewerSession([variable, centre](const std::string& folder) {
          std::filesystem::create_directories(folder + "/ucac4");
          auto files = WriteEvalStarNightFrames(folder, CometFrames(3, variable, centre), 3,
                                                folder + "/ucac4");
          StarCatalogSettings s;
          LoadStarCatalogSettings(s);
          s.autoLoad = true;
          SaveStarCatalogSettings(s);
          return files;
        }) {
    if (!viewer) return;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return program.main.starCatalog.photometryStars.size() >= 10; }, 60000));
    ChooseMenuItem(*viewer, "&Photometry", "Comet Photometry");
    dlg = program.window.CometPhotometry();
  }
  void Click(int id) {
    auto* button = qobject_cast<QAbstractButton*>(dlg->GetDlgItem(id)->GetWidget());
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled()) << id;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  void Type(int id, const std::string& text) {
    dlg->SetDlgItemText(id, text);
    QTest::keyClick(dlg->GetDlgItem(id)->GetWidget(), Qt::Key_End);
  }
  bool WaitForRun() {
    return QTest::qWaitFor(
        [&] {
          return !dlg->ReportBusy() && dlg->GetDlgItemText(kGenerate) == "Generate Measurements";
        },
        120000);
  }
  double Scale() {
    const ObservationContext c =
        ObservationContextFrom(program.main, program.main, program.main, program.main);
    return c.frame ? c.frame->pixelScale : 0.0;
  }
  double MarkerDistance() {
    return std::hypot(viewer->Marker(1).x - viewer->Marker(0).x,
                      viewer->Marker(1).y - viewer->Marker(0).y);
  }
  // Presses "Measure Comet Tail..." and clicks the view at its centre, then offset from it.
  void MeasureTail(QPoint offset) {
    PressButton(*dlg, "Measure Comet Tail...");
    ASSERT_TRUE(dlg->TailArmed());
    QWidget* view = viewer->View().GetWidget();
    const QPoint centre = view->rect().center();
    QTest::mouseMove(view, centre);
    QTest::mouseClick(view, Qt::LeftButton, {}, centre);
    EXPECT_EQ(dlg->GetDlgItemText(kTail), "Reset Tail Measurement");
    EXPECT_FALSE(dlg->TailArmed());
    QTest::mouseMove(view, centre + offset);
    QTest::mouseClick(view, Qt::LeftButton, {}, centre + offset);
  }
  CCometPhotometryDlg* dlg = nullptr;
};

TEST(CometPhotometryDlgUiTest, TemplateTextsFit) {
  ScopedDataDir data;
  ExpectTemplateTextsFit(CCometPhotometryDlg::kTemplate);
  ExpectTemplateTextsFit(CCometResultsFocasDlg::kTemplate);
  ExpectTemplateTextsFit(CCometResultsKOPRDlg::kTemplate);
  ExpectTemplateTextsFit(CCOBSOptionsDlg::kTemplate);
}

TEST(CometPhotometryDlgUiTest, AUsersCometNight) {
  CometNight n;
  ASSERT_NE(n.dlg, nullptr);
  EXPECT_EQ(n.dlg->GetWindowText(), "Comet Photometry");

  // The distance is asked for first, even with no image set.
  n.Type(kEarth, "0");
  PressButton(*n.dlg, "Generate Report...");
  ASSERT_FALSE(n.boxes.boxes().empty());
  EXPECT_EQ(n.boxes.boxes().back().text,
            "Please specify a value for the Comet-Earth distance, in AU");
  n.Type(kEarth, "1.2");
  PressButton(*n.dlg, "Generate Report...");
  EXPECT_EQ(n.boxes.boxes().back().text, "Please set the star image.");

  n.Select(0, 3);  // the stack of all three frames
  n.Click(kStarApply);
  n.Click(kCometApply);
  n.Click(kOriginApply);
  n.dlg->SetDlgItemText(kNumber, "C/2020 F3");
  n.dlg->SetDlgItemText(kName, "NEOWISE");
  n.dlg->SetDlgItemText(kSun, "1.5");

  // Inner 60 with the lock on: middle 20, sky 80.
  n.Click(kLock);
  n.Type(kInnerEdit, "60");
  EXPECT_EQ(n.dlg->GetDlgItemText(kMiddleEdit), "20.0");
  EXPECT_EQ(n.dlg->GetDlgItemText(kSkyEdit), "80.0");
  n.Click(kLock);
  n.Type(kInnerEdit, "12");
  n.Type(kMiddleEdit, "10");
  n.Type(kSkyEdit, "15");

  // Star removal, then its undo: the pixels as they were.
  const std::vector<std::uint16_t> before = n.dlg->CometPixels();
  ASSERT_FALSE(before.empty());
  n.Click(kUpdateImage);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return n.dlg->GetDlgItemText(kUpdateImage) == "Revert Changes"; }, 60000));
  EXPECT_NE(n.dlg->CometPixels(), before);
  n.Click(kUpdateImage);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return n.dlg->GetDlgItemText(kUpdateImage) == "Update Comet Image"; }, 60000));
  EXPECT_EQ(n.dlg->CometPixels(), before);

  // The ICQ settings from their window reach the line.
  PressButton(*n.dlg, "Update ICQ Settings...");
  CCometICQSettingsDlg* icqWindow = n.program.window.CometIcqSettings();
  ASSERT_NE(icqWindow, nullptr);
  icqWindow->SetDlgItemText(CCometICQSettingsDlg::kObserver, "ZED");
  PressButton(*icqWindow, "OK");
  ASSERT_EQ(n.program.window.CometIcqSettings(), nullptr);

  // A tail from the comet's centre 40 pixels up the view.
  n.MeasureTail({0, -40});
  ASSERT_TRUE(n.dlg->TailLengthAndPA());

  const std::size_t boxesBefore = n.boxes.boxes().size();
  PressButton(*n.dlg, "Generate Report...");
  ASSERT_TRUE(n.WaitForRun());
  EXPECT_EQ(n.boxes.boxes().size(), boxesBefore) << BoxTexts(n.boxes);
  const auto& points = n.dlg->GrowthPoints();
  ASSERT_EQ(points.size(), 19u);  // 3 to 12 by 0.5
  EXPECT_LT(points.back().magnitude, points.front().magnitude - 0.3);
  for (const auto& p : points) EXPECT_GT(p.afrho, 0) << p.radiusPx;

  CCometResultsFocasDlg* report = n.dlg->ReportWindow();
  ASSERT_NE(report, nullptr);
  // The report shows the file, its CR LF line ends as the text control keeps them.
  std::ifstream file(FocasResultsPath(), std::ios::binary);
  std::stringstream stored;
  stored << file.rdbuf();
  const std::string text = stored.str();
  std::string shown = text;
  for (std::size_t at; (at = shown.find("\r\n")) != std::string::npos;) shown.erase(at, 1);
  EXPECT_EQ(report->GetDlgItemText(CCometResultsFocasDlg::kText), shown);
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "C/2020 F3 (NEOWISE)");
  const std::size_t icq = text.find("ICQ line:\r\n");
  ASSERT_NE(icq, std::string::npos);
  const std::size_t line = icq + 11 + kIcqTemplateLine.size();
  EXPECT_EQ(text.substr(line, 11), "   2020F3  ");
  EXPECT_EQ(text.substr(line + 11, 8), "2024 03 ") << text.substr(line, 60);
  EXPECT_NE(text.find("U3*", line), std::string::npos);
  EXPECT_NE(text.find("ICQ XX ZED", line), std::string::npos) << text.substr(line, 140);
  // The tail's columns: 40 pixels at the plate's scale.
  const IcqTail tail = *n.dlg->TailLengthAndPA();
  EXPECT_NEAR(tail.lengthArcmin, n.MarkerDistance() * n.Scale() / 60.0, 1e-9);
  EXPECT_GT(tail.lengthArcmin, 0.1);
  EXPECT_EQ(text.substr(line + kIcqTemplateLine.find("/t.tt") - 1, 11), IcqTailText(tail))
      << text.substr(line, 140);
  // A script's COBS defaults come from the same measurement and ICQ choices as the line.
  ProgramPluginServices services(n.program.main, n.program.window);
  const std::optional<CometCobsValues> values = services.CometWindowCobsValues();
  ASSERT_TRUE(values);
  const std::map<std::string, std::string> d(values->begin(), values->end());
  EXPECT_EQ(d.size(), 32u);
  EXPECT_EQ(d.at("comet_name"), "C/2020 F3");
  EXPECT_EQ(d.at("observer_icq"), "ZED");
  EXPECT_EQ(d.at("obs_date").substr(0, 8), "2024 03 ");
  EXPECT_EQ(d.at("obs_magnitude"), text.substr(line + kIcqTemplateLine.find("mm.m"), 4));
  EXPECT_EQ(d.at("img_num") + d.at("img_coadd"), "3*");
  EXPECT_EQ(d.at("tail_pa"), PrintfText("%i", tail.positionAngle));
  std::size_t rows = 0;
  for (std::size_t at = text.find("Radius(px)"); (at = text.find("\r\n", at)) != std::string::npos;
       ++at)
    ++rows;
  EXPECT_EQ(rows, points.size() + 2);
  // FC, the sky in magnitudes per pixel: the drawn grid's zero point (catalog magnitude 22 at
  // one count of peak, a star's light 2 pi sigma^2 times its peak) less the comet image's median.
  std::vector<std::uint16_t> comet = n.dlg->CometPixels();
  std::nth_element(comet.begin(), comet.begin() + comet.size() / 2, comet.end());
  const double skyMagnitude = GridTotalZero() - 2.5 * std::log10(comet[comet.size() / 2]);
  std::size_t rowStart = text.find("RSR   FC");
  for (int k = 0; k < 3; ++k) rowStart = text.find("\r\n", rowStart) + 2;  // past the headings
  std::istringstream fcRow(text.substr(rowStart, text.find("\r\n", rowStart) - rowStart));
  std::vector<std::string> fields;
  for (std::string field; fcRow >> field;) fields.push_back(field);
  const auto time = std::find_if(fields.begin(), fields.end(),
                                 [](const std::string& f) { return f.find(':') != f.npos; });
  ASSERT_LT(time - fields.begin() + 8, static_cast<std::ptrdiff_t>(fields.size()));
  EXPECT_NEAR(std::stod(*(time + 8)), skyMagnitude, 0.15) << text;

  CCometResultsKOPRDlg* graph = n.dlg->GraphWindow();
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->View().Data().points.size(), points.size());
  EXPECT_EQ(graph->View().settings.title, "C/2020 F3 (NEOWISE)");
  const std::string png = (n.out.path() / "graph.jpg").string();
  const platform::ui::ChooserHandler previous = platform::ui::SetChooserHandler(
      [&](const platform::ui::ChooserRequest&) { return std::optional<std::string>(png); });
  ChooseMenuItem(*graph, "&File", "&Save Graph...");
  platform::ui::SetChooserHandler(previous);
  EXPECT_TRUE(std::filesystem::exists(n.out.path() / "graph.png"));
  // The magnitude scale's ticks sit on whole steps from a whole magnitude, fainter lower.
  const std::vector<GraphTick>& ticks = graph->View().MagnitudeTickMarks();
  ASSERT_GE(ticks.size(), 3u);
  const double step = ticks[1].value - ticks[0].value;
  EXPECT_TRUE(step == 0.5 || step == 1.0 || step == 2.0) << step;
  EXPECT_EQ(ticks[0].value, std::trunc(ticks[0].value));
  for (std::size_t k = 1; k < ticks.size(); ++k) {
    EXPECT_NEAR(ticks[k].value - ticks[k - 1].value, step, 1e-9);
    EXPECT_GT(ticks[k].position, ticks[k - 1].position);
  }
  EXPECT_EQ(ticks[1].label, PrintfText("%.2f", ticks[1].value));
  // The radius axis: 3 to 12 pixels on an axis to 13, whole pixels labelled as they are.
  const std::vector<GraphTick>& xTicks = graph->View().XTickMarks();
  ASSERT_GE(xTicks.size(), 3u);
  EXPECT_EQ(xTicks.back().value, 13.0);
  for (const GraphTick& t : xTicks) {
    EXPECT_EQ(t.value, std::trunc(t.value));
    if (!t.label.empty()) {
      EXPECT_EQ(t.label, PrintfText("%.0f", t.value));
    }
  }
  // The Af(rho) title stands clear of its scale's labels, inside the view.
  const auto [titleLeft, titleRight] = graph->View().AfrhoTitleColumns();
  EXPECT_GT(titleLeft, graph->View().AfrhoLabelsRight());
  EXPECT_GT(titleRight, titleLeft);
  EXPECT_LE(titleRight, graph->View().GetWidget()->width());
  EXPECT_FALSE(std::filesystem::exists(png));
  EXPECT_TRUE(SaveWindowShot(*n.dlg->GetWidget(), "comet_photometry_window"));
  EXPECT_TRUE(SaveWindowShot(*graph->GetWidget(), "comet_graph_profile"));
  EXPECT_TRUE(SaveWindowShot(*report->GetWidget(), "comet_report_window"));

  // The format description: a PDF beside the program, opened by the desktop.
  std::vector<std::string> opened;
  const platform::ui::ShellOpenHandler desktop = platform::ui::SetShellOpenHandler(
      [&](const std::string& path) { return opened.push_back(path), true; });
  ChooseMenuItem(*report, "&File", "View Report &Description");
  platform::ui::SetShellOpenHandler(desktop);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(opened[0].ends_with("/000_misc/comet_report_format.pdf")) << opened[0];
  std::ifstream pdf(opened[0], std::ios::binary);
  std::string magic(5, '\0');
  pdf.read(magic.data(), 5);
  EXPECT_EQ(magic, "%PDF-");

  // COBS Options: the URL of the service host, the token masked and asked for in Custom mode.
  ChooseMenuItem(*report, "&COBS", "COBS &Options...");
  CCOBSOptionsDlg* cobs = report->CobsOptionsWindow();
  ASSERT_NE(cobs, nullptr);
  EXPECT_EQ(cobs->GetWindowText(), "COBS Submission Options");
  EXPECT_TRUE(cobs->GetDlgItemText(CCOBSOptionsDlg::kUrl).ends_with("/api/single_obs.api"));
  EXPECT_FALSE(cobs->GetDlgItem(CCOBSOptionsDlg::kToken)->IsWindowEnabled());
  PressButton(*cobs, "Custom");
  EXPECT_TRUE(cobs->GetDlgItem(CCOBSOptionsDlg::kToken)->IsWindowEnabled());
  PressButton(*cobs, "OK");
  EXPECT_EQ(n.boxes.boxes().back().text, "Please specify a token");
  cobs->SetDlgItemText(CCOBSOptionsDlg::kUrl, "");
  cobs->SetDlgItemText(CCOBSOptionsDlg::kToken, "my-token");
  PressButton(*cobs, "OK");
  EXPECT_EQ(n.boxes.boxes().back().text, "Please specify a URL");
  EXPECT_FALSE(std::filesystem::exists(n.data.path() / "settings_cobs_options.dat"));
  cobs->SetDlgItemText(CCOBSOptionsDlg::kUrl, "https://cobs.example/api/single_obs.api");
  EXPECT_TRUE(SaveWindowShot(*cobs->GetWidget(), "cobs_options_window"));
  PressButton(*cobs, "OK");
  EXPECT_EQ(report->CobsOptionsWindow(), nullptr);
  CobsOptions cobsStored;
  ASSERT_TRUE(ReadCobsOptions(cobsStored));
  EXPECT_EQ(cobsStored.url, "https://cobs.example/api/single_obs.api");
  EXPECT_EQ(cobsStored.tokenMode, 1);
  EXPECT_EQ(cobsStored.customToken, "my-token");
  ChooseMenuItem(*report, "&COBS", "COBS &Options...");
  cobs = report->CobsOptionsWindow();
  ASSERT_NE(cobs, nullptr);
  EXPECT_EQ(cobs->GetDlgItemText(CCOBSOptionsDlg::kToken), "my-token");
  PressButton(*cobs, "Restore Defaults");
  EXPECT_EQ(cobs->GetDlgItemText(CCOBSOptionsDlg::kToken), "");
  EXPECT_FALSE(cobs->GetDlgItem(CCOBSOptionsDlg::kToken)->IsWindowEnabled());
  PressButton(*cobs, "Cancel");
  ASSERT_TRUE(ReadCobsOptions(cobsStored));
  EXPECT_EQ(cobsStored.customToken, "my-token");

  // COBS Lookup asks the (loopback) service for the comet of the number field.
  Loopback<> lookupService;
  std::vector<std::string> asked;
  lookupService.server().Get("/api/obs_list.api",
                             [&](const httplib::Request& req, httplib::Response& res) {
                               asked.push_back(req.get_param_value("des"));
                               res.set_content(R"({"code": 404})", "application/json");
                             });
  lookupService.Start();
  std::ofstream(n.data.path() / "service_hosts.txt", std::ios::app)
      << "cobs_service=" << lookupService.Url("") << "\n";
  ChooseMenuItem(*report, "&COBS", "COBS &Lookup");
  ASSERT_NE(n.program.window.CometObject(), nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !asked.empty(); }, 30000));
  EXPECT_EQ(asked[0], "C/2020 F3");
  n.dlg->SetDlgItemText(kNumber, "");
  n.dlg->SetDlgItemText(kName, "");
  ChooseMenuItem(*report, "&COBS", "COBS &Lookup");
  EXPECT_EQ(n.boxes.boxes().back().text, "No comet specified");

  ChooseMenuItem(*report, "&COBS", "&Send to COBS...");
  // No such plug-in in the data folder.
  EXPECT_EQ(n.boxes.boxes().back().text,
            "The \"Send to COBS\" plugin is not installed.\r\nPlease install it.");
}

// The report's square-aperture magnitudes, 10x10 to 60x60 arcsec.
std::vector<double> SquareMagnitudes(const std::string& text) {
  std::size_t row = text.find("RSR   FC");
  for (int k = 0; k < 3 && row != std::string::npos; ++k) row = text.find("\r\n", row) + 2;
  std::istringstream in(text.substr(row, text.find("\r\n", row) - row));
  std::vector<std::string> fields;
  for (std::string field; in >> field;) fields.push_back(field);
  const auto time = std::find_if(fields.begin(), fields.end(),
                                 [](const std::string& f) { return f.find(':') != f.npos; });
  std::vector<double> out;
  for (auto at = time + 1; at < fields.end() && out.size() < 6; ++at) out.push_back(std::stod(*at));
  return out;
}

// Light of known total magnitude at the origin, generated and measured through the viewer: a
// point source gives its magnitude in every aperture that holds it, a 1/rho coma its light out
// to each radius and a flat Af(rho); with the view centred off the light the window refuses
// and says why instead of reporting the zero point as a magnitude.
TEST(CometPhotometryDlgUiTest, LightOfKnownMagnitudeAtTheOrigin) {
  constexpr double kPoint = 14.6, kComa = 400.0;
  // The 1/rho light out to the radius less what the drawn centre pixel lacks of it.
  const double centreLack = 4.0 * std::log(1.0 + std::sqrt(2.0)) - 1.0 / 0.7;
  const auto comaMagnitude = [&](double radius) {
    return GridTotalZero() -
           2.5 * std::log10(kComa * (2.0 * std::numbers::pi * (radius + 0.5) - centreLack));
  };
  struct Case {
    const char* name;
    CometCentre centre;
    int viewOffset;                                 // pixels right of the light
    std::function<double(double)> magnitudeWithin;  // of the radius; none: refused
  };
  const Case cases[] = {
      {"point source", {0.0, kPoint}, 0, [&](double) { return kPoint; }},
      {"coma clear of the sky annulus", {kComa, 0.0, 20.0}, 0, comaMagnitude},
      {"point source off the centre", {0.0, kPoint}, 25, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CometNight n(-1, c.centre);
    ASSERT_NE(n.dlg, nullptr);
    n.Select(0, 3);
    n.Click(kStarApply);
    n.Click(kCometApply);
    n.viewer->SetCentre(n.viewer->centreX + c.viewOffset, n.viewer->centreY);
    n.Click(kOriginApply);
    n.Type(kEarth, "1.2");
    n.dlg->SetDlgItemText(kSun, "1.5");
    n.Type(kInnerEdit, "12");
    n.Type(kMiddleEdit, "10");
    n.Type(kSkyEdit, "15");
    // An earlier run's results, which a refused run neither shows nor replaces.
    const std::string earlier = "earlier run\r\n";
    std::ofstream(FocasResultsPath(), std::ios::binary) << earlier;
    const std::size_t boxes = n.boxes.boxes().size();
    n.Click(kGenerate);
    ASSERT_TRUE(n.WaitForRun());
    const auto& points = n.dlg->GrowthPoints();
    if (!c.magnitudeWithin) {
      ASSERT_EQ(n.boxes.boxes().size(), boxes + 1) << BoxTexts(n.boxes);
      EXPECT_NE(n.boxes.boxes().back().text.find("No light above the sky at the origin"),
                std::string::npos)
          << n.boxes.boxes().back().text;
      EXPECT_TRUE(points.empty());
      std::ifstream kept(FocasResultsPath(), std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), earlier);
      EXPECT_EQ(n.dlg->ReportWindow()->GetDlgItemText(CCometResultsFocasDlg::kText), "");
      continue;
    }
    EXPECT_EQ(n.boxes.boxes().size(), boxes) << BoxTexts(n.boxes);
    ASSERT_EQ(points.size(), 19u);
    for (const auto& p : points)
      if (p.radiusPx >= 6.0) {
        EXPECT_NEAR(p.magnitude, c.magnitudeWithin(p.radiusPx), 0.05) << p.radiusPx;
        // A 1/rho coma's Af(rho) is the same at every rho.
        if (c.centre.coma > 0) {
          EXPECT_NEAR(p.afrho / points.back().afrho, 1.0, 0.05) << p.radiusPx;
        }
      }
    std::ifstream file(FocasResultsPath(), std::ios::binary);
    std::stringstream stored;
    stored << file.rdbuf();
    const std::vector<double> squares = SquareMagnitudes(stored.str());
    ASSERT_EQ(squares.size(), 6u) << stored.str();
    // 10x10 to 30x30 arcsec: circles of their area, clear of the grid's stars, their sky from
    // annuli clear of the point source.
    for (int k = 0; k < 3 && c.centre.coma == 0.0; ++k)
      EXPECT_NEAR(squares[std::size_t(k)],
                  c.magnitudeWithin(10.0 * (k + 1) / std::sqrt(std::numbers::pi) / n.Scale() - 0.5),
                  0.05)
          << k;
  }
}

TEST(CometPhotometryDlgUiTest, ViewerActionsOfTheWindow) {
  CometNight n;
  ASSERT_NE(n.dlg, nullptr);
  // The stored name, each part by its own button.
  ASSERT_TRUE(SaveStoredCometName("29P", "Schwassmann-Wachmann"));
  n.dlg->SetDlgItemText(kName, "kept");
  n.Click(kNumberApply);
  EXPECT_EQ(n.dlg->GetDlgItemText(kNumber), "29P");
  EXPECT_EQ(n.dlg->GetDlgItemText(kName), "kept");
  n.Click(kNameApply);
  EXPECT_EQ(n.dlg->GetDlgItemText(kName), "Schwassmann-Wachmann");

  // "Go To" brings the viewer back to the origin.
  n.Click(kOriginApply);
  ASSERT_EQ(n.dlg->GetDlgItemText(kOriginButton), "Go To");
  const std::pair<int, int> origin{n.viewer->centreX, n.viewer->centreY};
  n.viewer->SetCentre(origin.first + 60, origin.second - 50);
  ASSERT_NE(n.viewer->centreX, origin.first);
  n.Click(kOriginButton);
  EXPECT_NEAR(n.viewer->centreX, origin.first, 1);
  EXPECT_NEAR(n.viewer->centreY, origin.second, 1);

  PressButton(*n.dlg, "Update Comp Star Aperture...");
  EXPECT_NE(n.viewer->ApertureSettingsWindow(), nullptr);
  PressButton(*n.dlg, "Select Comparison Stars...");
  EXPECT_NE(n.program.window.CompStarFinder(), nullptr);

  // A measured tail, then its reset.
  n.MeasureTail({30, 0});
  EXPECT_TRUE(n.dlg->TailMeasured());
  const auto tail = n.dlg->TailLengthAndPA();
  ASSERT_TRUE(tail);
  EXPECT_NEAR(tail->lengthArcmin, n.MarkerDistance() * n.Scale() / 60.0, 1e-9);
  EXPECT_GT(n.MarkerDistance(), 5);
  n.Click(kTail);
  EXPECT_FALSE(n.dlg->TailMeasured());
  EXPECT_EQ(n.dlg->GetDlgItemText(kTail), "Measure Comet Tail...");
  EXPECT_FALSE(n.dlg->TailLengthAndPA());
}

// Comparison stars chosen in the Active Comparison Stars window set the comet's zero point: the
// faintest grid star alone becomes the report's reference star; a variable grid star added as a
// check star leaves every magnitude of the growth curve as it was.
TEST(CometPhotometryDlgUiTest, TheActiveComparisonStarsSetTheZeroPoint) {
  constexpr int kComparison = 0, kVariable = 2;
  CometNight n(kVariable);
  ASSERT_NE(n.dlg, nullptr);
  n.Select(0, 3);
  n.Click(kStarApply);
  n.Click(kCometApply);
  n.Click(kOriginApply);
  n.dlg->SetDlgItemText(kNumber, "C/2020 F3");
  n.Type(kEarth, "1.2");
  n.dlg->SetDlgItemText(kSun, "1.5");
  n.Type(kInnerEdit, "12");
  n.Type(kMiddleEdit, "10");
  n.Type(kSkyEdit, "15");

  ChooseMenuItem(*n.viewer, "&Photometry", "Open Active Comp Stars");
  CCompStarsActiveDlg* active = n.program.window.CompStarsActive();
  ASSERT_NE(active, nullptr);
  // Each grid star has a magnitude of its own.
  const auto catalogStarAt = [&](int grid) -> const CatalogStar* {
    for (const CatalogStar& star : n.program.main.starCatalog.stars)
      if (std::abs(star.magnitude - EvalStarGrid()[std::size_t(grid)].Magnitude()) < 0.01)
        return &star;
    return nullptr;
  };
  // The catalog's zones come in one by one.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return !n.program.main.catalogThread.Busy() && catalogStarAt(kComparison) &&
               catalogStarAt(kVariable);
      },
      60000));
  const auto add = [&](int grid) {
    ASSERT_EQ(active->AddCompStar(*catalogStarAt(grid), true), 0);
    active->RefreshList();
  };
  ProgramPluginServices services(n.program.main, n.program.window);
  const auto run = [&] {
    const std::size_t boxes = n.boxes.boxes().size();
    n.Click(kGenerate);
    EXPECT_TRUE(n.WaitForRun());
    EXPECT_EQ(n.boxes.boxes().size(), boxes) << BoxTexts(n.boxes);
    std::vector<double> magnitudes;
    for (const auto& p : n.dlg->GrowthPoints()) magnitudes.push_back(p.magnitude);
    return magnitudes;
  };

  add(kComparison);
  const std::vector<double> alone = run();
  ASSERT_FALSE(alone.empty());
  const std::optional<CometCobsValues> values = services.CometWindowCobsValues();
  ASSERT_TRUE(values);
  const std::map<std::string, std::string> d(values->begin(), values->end());
  EXPECT_EQ(d.at("comp_star_mag"), PrintfText("%4.1f", EvalStarGrid()[kComparison].Magnitude()));

  add(kVariable);
  ASSERT_EQ(active->List().GetItemCount(), 2);
  active->List().SetItemState(0, 0, platform::ui::LVIS_SELECTED);
  active->List().SetItemState(1, platform::ui::LVIS_SELECTED, platform::ui::LVIS_SELECTED);
  ChooseFromRowMenu(active->List(), 1, "Set as Check Star");
  ASSERT_TRUE(active->Stars().entries()[1].flags & kStarCheck);
  const std::vector<double> checked = run();
  ASSERT_EQ(checked.size(), alone.size());
  for (std::size_t k = 0; k < alone.size(); ++k) EXPECT_NEAR(checked[k], alone[k], 0.01) << k;

  // Check stars alone give no zero point: the run refuses and says so.
  active->List().SetItemState(1, 0, platform::ui::LVIS_SELECTED);
  active->List().SetItemState(0, platform::ui::LVIS_SELECTED, platform::ui::LVIS_SELECTED);
  ChooseFromRowMenu(active->List(), 0, "Set as Check Star");
  ASSERT_TRUE(active->Stars().entries()[0].flags & kStarCheck);
  const std::size_t boxes = n.boxes.boxes().size();
  n.Click(kGenerate);
  ASSERT_TRUE(n.WaitForRun());
  ASSERT_EQ(n.boxes.boxes().size(), boxes + 1) << BoxTexts(n.boxes);
  EXPECT_EQ(n.boxes.boxes().back().text, kNoComparisonStar);
  EXPECT_EQ(n.dlg->ReportWindow()->GetDlgItemText(CCometResultsFocasDlg::kText), "");
}

// The COBS submission service on loopback HTTPS, set as the window's endpoint with a custom
// token; records each request's body and authorisation and answers with the given text.
struct CobsStandIn {
  bool Start(CCometPhotometryDlg& dlg, std::string answer) {
    if (!MakeCertificate(certs.path())) return false;
    const std::string cert = (certs.path() / "cert.pem").string();
    service.emplace(cert.c_str(), (certs.path() / "key.pem").string().c_str());
    service->server().Post("/api/single_obs.api",
                           [this, answer](const httplib::Request& req, httplib::Response& res) {
                             bodies.push_back(req.body);
                             tokens.push_back(req.get_header_value("Authorization"));
                             res.set_content(answer, "application/json");
                           });
    service->Start();
    EXPECT_TRUE(SaveCobsOptions({service->Url("/api/single_obs.api", "https"), "user-token", 1}));
    dlg.cobsLimits.caFile = cert;
    return true;
  }
  TempDir certs;
  std::optional<Loopback<httplib::SSLServer>> service;
  std::vector<std::string> bodies, tokens;
};

// A plug-in's submission reaches the window: shown, sent after a Yes to the loopback service,
// and its answer handed back; after a No nothing is sent.
TEST(CometPhotometryDlgUiTest, PluginSubmissionIsShownAndSentAfterYes) {
  CometNight n;
  ASSERT_NE(n.dlg, nullptr);
  CobsStandIn cobs;
  if (!cobs.Start(*n.dlg, "{\"message\": \"Observation <valid> & checked\"}"))
    GTEST_SKIP() << "openssl tool not available";
  const std::vector<std::string>& bodies = cobs.bodies;
  const std::vector<std::string>& tokens = cobs.tokens;
  std::vector<std::string> replies;
  n.dlg->cobsReply = [&](const std::string& text) { replies.push_back(text); };
  auto observation = std::make_shared<CobsObservation>();
  observation->comet = "29P";
  observation->magnitude = "12.5";
  observation->submitMode = "test";
  const auto post = [&] {
    platform::Message m = platform::MakeMessage(CCometPhotometryDlg::kMsgCobsSubmission);
    m.data = observation;
    platform::PostMessage(n.dlg->GetSafeHwnd(), std::move(m));
  };

  n.boxes.AnswerWith(platform::IDNO);
  post();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !replies.empty(); }, 30000));
  EXPECT_TRUE(bodies.empty());
  EXPECT_NE(n.boxes.boxes().back().text.find("\"comet\":\"29P\""), std::string::npos);
  EXPECT_EQ(n.boxes.boxes().back().text.find("user-token"), std::string::npos);

  n.boxes.AnswerWith(platform::IDYES);
  post();
  ASSERT_TRUE(QTest::qWaitFor([&] { return replies.size() == 2; }, 30000));
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(tokens[0], "Token user-token");
  EXPECT_EQ(nlohmann::json::parse(bodies[0]).at("validate_only"), true);
  EXPECT_EQ(replies[1],
            "<type>toast</type><msg>{\"message\": \"Observation &lt;valid&gt; &amp; "
            "checked\"}</msg>");
}

// A script's submission through the program's plug-in services: the window shows it, a No sends
// nothing, a Yes sends the script's fields and its answer goes back to the plug-in.
TEST(CometPhotometryDlgUiTest, ScriptSubmissionReachesTheServiceAfterYes) {
  CometNight n;
  ASSERT_NE(n.dlg, nullptr);
  CobsStandIn cobs;
  if (!cobs.Start(*n.dlg, "{\"message\": \"ok <1>\"}"))
    GTEST_SKIP() << "openssl tool not available";
  const std::vector<std::string>& bodies = cobs.bodies;
  n.dlg->settings.designation = "C/2019 Y4";
  n.dlg->settings.cometName = "ATLAS";
  std::vector<std::string> replies;
  n.dlg->cobsReply = [&](const std::string& text) { replies.push_back(text); };
  ProgramPluginServices services(n.program.main, n.program.window);
  PluginLuaHost host(&services);
  const std::string script = (cobs.certs.path() / "submit.lua").string();
  std::ofstream(script) << R"(
    local t = host.get_cobs_defaults()
    for _, k in ipairs({'comet_name', 'observer_icq', 'obs_date', 'obs_location',
        'obs_magnitude', 'obs_method', 'ref_catalog', 'inst_type', 'inst_aperture', 'inst_ratio', 'inst_power',
        'coma_diameter', 'phot_aper_shape', 'phot_aper_size', 'phot_aper_unit', 'cam_type',
        'chip_type', 'software', 'img_corr', 'obs_pub', 'img_num', 'img_coadd', 'mag_error',
        'comp_star_mag', 'pix_size_x', 'pix_size_y', 'pix_size_unit', 'obs_comment',
        'tail_length', 'tail_length_unit', 'tail_pa'}) do t[k] = t[k] or '' end
    t.obs_magnitude = '11.7'
    t.obs_date = '2026 12 19 01:02:03'
    local r = host.cobs_submit(t)
    assert(r.success == true and r.message == 'OK', r.message)
  )";

  n.boxes.AnswerWith(platform::IDNO);
  ASSERT_TRUE(host.RunScriptFile(script));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !replies.empty(); }, 30000));
  EXPECT_TRUE(bodies.empty());
  EXPECT_EQ(replies[0], "<type>toast</type><msg>The submission was cancelled.</msg>");

  n.boxes.AnswerWith(platform::IDYES);
  ASSERT_TRUE(host.RunScriptFile(script));
  ASSERT_TRUE(QTest::qWaitFor([&] { return replies.size() == 2; }, 30000));
  ASSERT_EQ(bodies.size(), 1u);
  const nlohmann::json sent = nlohmann::json::parse(bodies[0]);
  EXPECT_EQ(sent.at("comet"), "C/2019 Y4");
  EXPECT_EQ(sent.at("obs_date"), "2026 12 19 01:02:03");
  EXPECT_EQ(sent.at("validate_only"), true);
  EXPECT_EQ(replies[1], "<type>toast</type><msg>{\"message\": \"ok &lt;1&gt;\"}</msg>");

  // Without the window the script is still answered and nothing is sent.
  const std::size_t boxes = n.boxes.boxes().size();
  n.dlg->DestroyWindow();
  ASSERT_EQ(n.program.window.CometPhotometry(), nullptr);
  ASSERT_TRUE(host.RunScriptFile(script));
  QCoreApplication::processEvents();
  EXPECT_EQ(bodies.size(), 1u);
  EXPECT_EQ(n.boxes.boxes().size(), boxes);
}

}  // namespace
