// Apply Transform Coefficients as a user runs it: opened from the main menu, observations and
// a coefficients file given, "Transformations" chosen from its menu with the chart served by a
// loopback service; the Transformation Results window then shows magnitudes equal to the
// direct solve done here.

#include "lightcurves/ui/apply_transforms_dlg.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QTest>
#include <fstream>

#include "lightcurves/transform_settings_file.h"
#include "lightcurves/ui/transform_results_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/loopback_server.h"
#include "tests/menu_choice.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"

namespace {

using namespace varnu::test;

constexpr int kPath = 1132, kEmbedded = 1646, kBrowse = 1133, kMethod = 1831;

// One comparison star, whose id matches CNAME in the observations below. Its B of 11.650 and V of
// 11.020 give the colour 0.63 used in the expected values.
constexpr const char* kChart =
    "<photometry><list-item><auid>000-BBB-001</auid><ra>21:42:48.20</ra><dec>43:35:09.8</dec>"
    "<label>110</label><bands><list-item><band>V</band><mag>11.020</mag><error>0.010</error>"
    "</list-item><list-item><band>B</band><mag>11.650</mag><error>0.020</error></list-item>"
    "</bands></list-item></photometry>";

struct Road {
  Road() {
    // The path ends in the chart id that both observation rows carry, X12345AB. The route is
    // registered before Start, and the address is asked for afterwards.
    chart.server().Get("/vsp/api/chart/X12345AB/",
                       [](const httplib::Request&, httplib::Response& res) {
                         res.set_content(kChart, "application/xml");
                       });
    chart.Start();
    std::ofstream(data.path() / "service_hosts.txt") << "aavso_vsp=" << chart.Url("") << "\n";
    coefficients = (data.path() / "transforms.txt").string();
    std::ofstream(coefficients, std::ios::binary)
        << "[Setup]\r\ndescription= x\r\n[Coefficients]\r\nTb_bv= 0.080\r\nTv_bv= -0.050\r\n";
  }
  ScopedDataDir data;
  Loopback<> chart;
  std::string coefficients;
  MessageBoxRecorder boxes;
};

constexpr const char* kObservations =
    "#TYPE=EXTENDED\r\n#OBSCODE=TST01\r\n#SOFTWARE=Other 1.0\r\n#DELIM=,\r\n#DATE=JD\r\n"
    "#OBSTYPE=CCD\r\n"
    "#NAME,DATE,MAG,MERR,FILT,TRANS,MTYPE,CNAME,CMAG,KNAME,KMAG,AMASS,GROUP,CHART,NOTES\r\n"
    "SS CYG,2460000.50000,12.100,0.010,B,NO,STD,000-BBB-001,11.900,na,na,na,na,X12345AB,na\r\n"
    "SS CYG,2460000.51000,11.500,0.012,V,NO,STD,000-BBB-001,11.200,na,na,na,na,X12345AB,na\r\n";

TEST(ApplyTransformsUiTest, TemplatesFit) {
  ScopedDataDir data;
  ExpectTemplateTextsFit(CApplyTransformsDlg::kTemplate);
  ExpectTemplateTextsFit(CTransformResultsDlg::kTemplate);
}

TEST(ApplyTransformsUiTest, TransformationsFromTheMenuShowTheDirectSolveInTheResults) {
  Road r;
  Program p;
  ChooseMenuItem(p.window, "&Tools", "Apply Transforms");
  CApplyTransformsDlg* dlg = p.window.ApplyTransforms();
  ASSERT_NE(dlg, nullptr);
  dlg->Observations().SetWindowText(kObservations);
  dlg->SetDlgItemText(kPath, r.coefficients);
  ChooseMenuItem(*dlg, "&Apply", "Transformations");
  // The wait keeps the event loop turning, which the run needs because its steps arrive as posted
  // messages. It gives up after 60 seconds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return p.window.TransformResults() != nullptr; }, 60000));

  const double k0 = 0.08, k1 = -0.05, cbv = 11.65 - 11.02;
  // Each true magnitude is the measured one plus its coefficient times (colour - cbv). Subtracting
  // the V equation from the B one and solving for colour gives this line: (0.6 - 0.13 * 0.63) /
  // 0.87 = 0.5181 / 0.87, about 0.5955.
  const double colour = (12.1 - 11.5 - (k0 - k1) * cbv) / (1.0 - k0 + k1);
  char b[128], v[128];
  // The colour differs from the star's by about -0.0345, so B becomes 12.1 - 0.0028, shown as
  // 12.097, and V becomes 11.5 + 0.0017, shown as 11.502. TRANS changes from NO to YES.
  std::snprintf(b, sizeof b, "SS CYG,2460000.500000,%.3f,0.010,B,YES,", 12.1 + k0 * (colour - cbv));
  std::snprintf(v, sizeof v, "SS CYG,2460000.510000,%.3f,0.012,V,YES,", 11.5 + k1 * (colour - cbv));
  const std::string shown = p.window.TransformResults()->Text().GetWindowText();
  EXPECT_NE(shown.find(b), std::string::npos) << shown;
  EXPECT_NE(shown.find(v), std::string::npos) << shown;
  // The coefficients file gives no error for Tb_bv, and the report shows it as zero.
  EXPECT_NE(shown.find("#Tb_bv= 0.0800, +/- 0.0000"), std::string::npos) << shown;
  EXPECT_TRUE(SaveWindowShot(*dlg->GetWidget(), "apply_transforms"));
  EXPECT_TRUE(SaveWindowShot(*p.window.TransformResults()->GetWidget(), "transformation_results"));

  // The run wrote the settings; the method shown again when the window opens anew.
  const auto saved =
      ReadTransformSettings(ReadFileBytes(r.data.path() / "settings_apply_transforms.dat"));
  // The path was only typed into the box, so finding it in the file shows that starting the run
  // copied it into the settings.
  EXPECT_EQ(saved.coefficientsPath, r.coefficients);
}

TEST(ApplyTransformsUiTest, EmbeddedSourceDisablesThePathAndAnEmptyBoxIsRefused) {
  Road r;
  Program p;
  ChooseMenuItem(p.window, "&Tools", "Apply Transforms");
  CApplyTransformsDlg* dlg = p.window.ApplyTransforms();
  ASSERT_NE(dlg, nullptr);
  // The data folder holds no settings file yet, so an enabled path box shows that the default
  // source is the coefficients file.
  EXPECT_TRUE(dlg->GetDlgItem(kPath)->IsWindowEnabled());
  dlg->SendCommand(kEmbedded);
  EXPECT_FALSE(dlg->GetDlgItem(kPath)->IsWindowEnabled());
  EXPECT_FALSE(dlg->GetDlgItem(kBrowse)->IsWindowEnabled());
  dlg->Item<platform::ui::CComboBox>(kMethod)->SetCurSel(2);
  // Selecting an entry from code sends no notification, so the test sends the one that stores the
  // method.
  dlg->SendCommand(kMethod, platform::ui::CBN_SELCHANGE);
  ChooseMenuItem(*dlg, "&Apply", "Transformations");
  // The observation box was never filled, so the run stops at one message, after the settings were
  // saved.
  ASSERT_EQ(r.boxes.boxes().size(), 1u);
  EXPECT_EQ(r.boxes.boxes()[0].text, "Please specify at least one observation");
  const auto saved =
      ReadTransformSettings(ReadFileBytes(r.data.path() / "settings_apply_transforms.dat"));
  EXPECT_EQ(saved.coefficientSource, 0) << "written before the refusal";
  EXPECT_EQ(saved.method, TransformMethod::kClassic);

  ChooseMenuItem(p.window, "&Tools", "Apply Transforms");
  // The pointer is fetched again after the second menu choice instead of reusing the old one.
  // Method 2 and the disabled path box must match the settings saved above.
  dlg = p.window.ApplyTransforms();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->Item<platform::ui::CComboBox>(kMethod)->GetCurSel(), 2);
  EXPECT_FALSE(dlg->GetDlgItem(kPath)->IsWindowEnabled());
}

}  // namespace
