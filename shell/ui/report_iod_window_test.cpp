// The IOD windows of the main window: "Observations" opens the one IOD report window, which
// the observation list's IOD report fills; "Sites.txt" replaces its window.

#include <gtest/gtest.h>
#include <QtTest/QTest>

#include <string>

#include "foundation/paths.h"
#include "foundation/time_conversions.h"
#include "platform/ui/menu.h"
#include "reports/iod_report.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "satellites/iod_known_pass.h"
#include "satellites/iod_observations.h"
#include "satellites/ui/report_iod_dlg.h"
#include "satellites/ui/sat_sites_dlg.h"
#include "satellites/ui/tle_propagator_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/obs_record_fixtures.h"
#include "tests/test_support.h"
#include "tools/ui/session_planner_dlg.h"

namespace {

constexpr int kIodReportWindow = 33970, kSitesWindow = 33998, kGenerateIodReport = 33918;

struct Fixture {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  Program p;
};

TEST(ReportIodWindowUiTest, MenuOpensTheOneReportWindowAndReplacesTheSitesWindow) {
  Fixture f;
  platform::ui::CMenu* menu = f.p.window.GetMenu();
  EXPECT_TRUE(menu->IsMenuItemEnabled(kIodReportWindow));
  EXPECT_TRUE(menu->IsMenuItemEnabled(kSitesWindow));
  EXPECT_EQ(f.p.window.ReportIod(), nullptr);
  f.p.window.SendCommand(kIodReportWindow);
  CReportIODDlg* report = f.p.window.ReportIod();
  ASSERT_NE(report, nullptr);
  EXPECT_TRUE(report->IsWindowVisible());
  report->SetDlgItemText(1808, "kept text");
  f.p.window.SendCommand(kIodReportWindow);
  EXPECT_EQ(f.p.window.ReportIod(), report);
  EXPECT_EQ(report->GetDlgItemText(1808), "kept text");
  report->SendCommand(32771);
  EXPECT_EQ(f.p.window.ReportIod(), nullptr);
  f.p.window.SendCommand(kIodReportWindow);
  ASSERT_NE(f.p.window.ReportIod(), nullptr);
  EXPECT_EQ(f.p.window.ReportIod()->GetDlgItemText(1808), "");
  EXPECT_EQ(f.p.window.OpenReportIod(false), nullptr);
  EXPECT_EQ(f.p.window.ReportIod(), nullptr);

  f.p.window.SendCommand(kSitesWindow);
  CPlotSatSitesDlg* sites = f.p.window.SitesFile();
  ASSERT_NE(sites, nullptr);
  sites->SetDlgItemText(1808, "unsaved");
  f.p.window.SendCommand(kSitesWindow);
  ASSERT_NE(f.p.window.SitesFile(), nullptr);
  EXPECT_EQ(f.p.window.SitesFile()->GetDlgItemText(1808), "");
  f.p.window.SitesFile()->SendCommand(1041);
  EXPECT_EQ(f.p.window.SitesFile(), nullptr);
}

TEST(ReportIodWindowUiTest, TheListsIodReportOpensInTheReportWindow) {
  Fixture f;
  f.p.main.observatory.mpcCode = "C51";
  f.p.main.observatory.latitude = 28.5;
  f.p.main.activeObservatoryFlag = true;
  f.p.main.starCatalog.settings.valid = true;
  CObsListADESDlg* list = f.p.window.OpenObsList();
  ASSERT_NE(list, nullptr);
  for (int hour : {20, 21}) {
    const ObsRecord r = varnu::test::FittedObsRecord(
        "a", static_cast<double>(MakeTime64Utc(2024, 1, 14, hour, 0, 0)));
    list->SendMessage(MSG_OBS_LIST_ADD, reinterpret_cast<platform::WPARAM>(&r), 0);
  }
  list->SendCommand(kGenerateIodReport);
  CReportIODDlg* report = f.p.window.ReportIod();
  ASSERT_NE(report, nullptr);
  const auto bytes =
      varnu::test::ReadFileBytes(DataFolderFile("/" + std::string(kIodReportFileName)));
  const std::string file(bytes.begin(), bytes.end());
  EXPECT_EQ(report->LoadedText(), file);
  EXPECT_EQ(ParseIodObservations(report->ReportText()).size(), 2u);
  EXPECT_NE(report->ReportText().find("28.500000"), std::string::npos);
}

TEST(ReportIodWindowUiTest, InitialTleGoesToTheMainWindowsPropagator) {
  Fixture f;
  f.p.window.SendCommand(kIodReportWindow);
  CReportIODDlg* report = f.p.window.ReportIod();
  ASSERT_NE(report, nullptr);
  report->SetDlgItemText(1808, iod_test::ObserveKnownPass(3, 40).Text());
  EXPECT_EQ(f.p.window.TlePropagator(), nullptr);
  report->SendCommand(34008);
  EXPECT_TRUE(f.boxes.boxes().empty());
  ASSERT_NE(f.p.window.TlePropagator(), nullptr);
  ASSERT_EQ(f.p.window.TlePropagator()->Store().size(), 1u);
  EXPECT_EQ(f.p.window.TlePropagator()->Store()[0].name, "USER_TLE");
  EXPECT_EQ(f.p.window.TlePropagator()->Store()[0].catalog, "25544");
}

// The road of a fast follow-up: the written report's first and last observation give a TLE
// that goes to the propagator's request file, not its store, and the planner lists the next ten
// minutes at 1-second steps with the FastFollow line.
TEST(ReportIodWindowUiTest, AFollowUpsTleRunsTheNextTenMinutesInThePlanner) {
  Fixture f;
  const iod_test::KnownPass pass = iod_test::ObserveKnownPass(4, 30);
  f.p.main.observatory.latitude = pass.site.latitude;
  f.p.main.observatory.longitude = pass.site.longitude;
  f.p.main.observatory.height = pass.site.height;
  f.p.main.activeObservatoryFlag = true;
  const std::string text = pass.Text();
  varnu::test::WriteFileBytes(DataFolderFile("/" + std::string(kIodReportFileName)),
                              {text.begin(), text.end()});
  CReportIODDlg* report = f.p.window.OpenReportIod();
  ASSERT_NE(report, nullptr);
  report->GenerateTle(true, true);
  EXPECT_TRUE(f.boxes.boxes().empty());
  CTLEPropagatorDlg* propagator = f.p.window.TlePropagator();
  ASSERT_NE(propagator, nullptr);
  EXPECT_TRUE(propagator->Store().empty());
  const auto request = varnu::test::ReadFileBytes(DataFolderFile("/tle_propagator.txt"));
  EXPECT_EQ(std::string(request.begin(), request.end()).rfind("0 USER_TLE\r\n1 ", 0), 0u);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !propagator->EphemerisBusy(); }, 60000));
  QCoreApplication::processEvents();
  CSessionPlannerDlg* planner = f.p.window.SessionPlanner();
  ASSERT_NE(planner, nullptr);
  ASSERT_EQ(planner->Rows().size(), 602u);
  // Row times come from Julian dates: a few tens of microseconds of rounding at this epoch.
  EXPECT_NEAR(planner->Rows()[601].time - planner->Rows()[0].time, 601.0, 1e-3);
  EXPECT_EQ(planner->GetDlgItemText(CSessionPlannerDlg::kInfoText).rfind("FastFollow: ", 0), 0u);
}

}  // namespace
