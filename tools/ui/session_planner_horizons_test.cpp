/*
 * Shows a Horizons answer in the session planner dialog and checks the parsed rows, the Sun
 * altitude and the heading of the visibility column. The fixture writes the answer to a temporary
 * file, and each ShowEphemeris call reads that path, so a test rewrites the file or saves new
 * settings and then shows it again.
 */
#include <gtest/gtest.h>

#include <QTreeWidget>
#include <fstream>

#include "orbits/jpl_interface_settings.h"
#include "reports/observatory.h"
#include "tests/horizons_standin.h"
#include "tests/test_support.h"
#include "tools/ui/session_planner_dlg.h"

namespace {

constexpr double kT0 = 1705262400.0;  // 2024-01-14 20:00:00 UTC

// A planner whose observatory stands on the equator at longitude 0, and a Horizons answer of
// four hourly rows from t0.
struct HorizonsPlanner {
  HorizonsPlanner() : dlg(nullptr, {}, Links()) {
    EXPECT_TRUE(dlg.Create());
    observatory.latitude = 0.0;
    observatory.longitude = 0.0;
    standin.t0 = kT0;
    answer = (files.path() / "response_jpl_horizons.txt").string();
    // The temporary stream closes at the end of the statement, so the answer is on disk before the
    // dialog opens it.
    std::ofstream(answer, std::ios::binary) << standin.Observer("START_TIME='x'\n");
  }
  CSessionPlannerDlg::Links Links() {
    CSessionPlannerDlg::Links links;
    // Captures this and hands out a pointer to observatory, so the fixture must stay in place
    // while dlg lives.
    links.reportInputs = [this] {
      MpcReportInputs inputs;
      inputs.observatory = &observatory;
      return inputs;
    };
    return links;
  }
  std::string Heading(int column) {
    auto* tree = qobject_cast<QTreeWidget*>(dlg.List().GetWidget());
    return tree ? tree->headerItem()->text(column).toStdString() : "";
  }

  varnu::test::ScopedDataDir data;
  varnu::test::TempDir files;
  varnu::test::HorizonsStandin standin;
  Observatory observatory;
  std::string answer;
  // Declared last: it is built after the members its links use and destroyed before them.
  CSessionPlannerDlg dlg;
};

TEST(SessionPlannerHorizons, AnswerRowsWithMagnitudeOrVisibility) {
  HorizonsPlanner p;
  p.dlg.ShowEphemeris(p.answer, kPlannerSourceHorizons, nullptr);
  ASSERT_EQ(p.dlg.Rows().size(), 4u);
  EXPECT_EQ(p.Heading(CSessionPlannerDlg::kVisibilityColumn), "Mag");
  EXPECT_EQ(p.dlg.List().GetItemText(0, CSessionPlannerDlg::kVisibilityColumn), "17.30");
  EXPECT_NEAR(p.dlg.Rows()[3].time, kT0 + 3 * 3600.0, 1e-3);
  EXPECT_NEAR(p.dlg.Rows()[1].ra, p.standin.RaAt(kT0 + 3600.0), 1e-6);
  EXPECT_FLOAT_EQ(p.dlg.Rows()[0].altitude, 45.25f);
  // Two hours after a January sunset on the equator at longitude 0 the Sun is well down; nine
  // hours later it is up.
  EXPECT_LT(p.dlg.Rows()[0].sunAltitude, -15.0f);
  // 14 hours after 20:00 is 10:00 UTC; as a Julian date that is 2440587.5 + 19737.416667 =
  // 2460324.916667, and six decimals keep it within 0.1 s.
  std::ofstream(p.answer, std::ios::binary) << p.standin.Observer(
      "TLIST= '" + std::to_string(2440587.5 + (kT0 + 14 * 3600.0) / 86400.0) + "'\n");
  p.dlg.ShowEphemeris(p.answer, kPlannerSourceHorizons, nullptr);
  ASSERT_EQ(p.dlg.Rows().size(), 1u);
  EXPECT_GT(p.dlg.Rows()[0].sunAltitude, 15.0f);

  p.dlg.ShowEphemeris(p.answer, kPlannerSourceHorizons, nullptr);
  JplInterfaceSettings settings;
  settings.lookupType = kLookupTle;
  // The answer file stays the same, so the changed heading and cell come from the saved lookup
  // type alone.
  ASSERT_TRUE(SaveJplInterfaceSettings(settings));
  p.dlg.ShowEphemeris(p.answer, kPlannerSourceHorizons, nullptr);
  EXPECT_EQ(p.Heading(CSessionPlannerDlg::kVisibilityColumn), "Vis");
  EXPECT_EQ(p.dlg.List().GetItemText(0, CSessionPlannerDlg::kVisibilityColumn), "1.00");
}

}  // namespace
