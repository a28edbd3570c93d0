// The IOD report window's TLE tools as the main window opens them: the initial-TLE search with
// its graph, Evaluate Observations and Refine TLE, each handing its TLE to the propagator.

#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "charts/ui/graph_multi_range_dlg.h"
#include "satellites/iod_known_pass.h"
#include "satellites/tle_store.h"
#include "satellites/ui/fit_tle_evaluate_dlg.h"
#include "satellites/ui/fit_tle_refine_dlg.h"
#include "satellites/ui/initial_tle_dlg.h"
#include "satellites/ui/report_iod_dlg.h"
#include "satellites/ui/tle_propagator_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"

namespace {

constexpr int kReportText = 1808;

struct Fixture {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  Program p;
  iod_test::KnownPass pass = iod_test::ObserveKnownPass(8, 30);

  CReportIODDlg* OpenReport(const std::string& text) {
    CReportIODDlg* report = p.window.OpenReportIod();
    if (report) report->SetDlgItemText(kReportText, text);
    return report;
  }
};

std::vector<std::string> Unstamped(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("[", 0) == 0 && line.find("]: ") != std::string::npos)
      line = line.substr(line.find("]: ") + 3);
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> Starting(const std::vector<std::string>& lines, std::string_view prefix) {
  std::vector<std::string> found;
  for (const std::string& l : lines)
    if (l.rfind(prefix, 0) == 0) found.push_back(l);
  return found;
}

// The residual rows "001, ..." of the output.
std::vector<std::string> ResidualRows(const std::vector<std::string>& lines) {
  std::vector<std::string> rows;
  for (const std::string& l : lines)
    if (l.size() > 5 && std::isdigit(static_cast<unsigned char>(l[0])) && l[3] == ',')
      rows.push_back(l);
  return rows;
}

// Observed at the true times, written 2 s late.
std::string LatePass(const iod_test::KnownPass& pass) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < pass.observations.size(); ++i) {
    const auto& o = pass.observations[i];
    lines.push_back(iod_test::Line(static_cast<double>(pass.start) + 30.0 * i + 2.0, o.ra, o.dec,
                                   std::to_string(pass.site.station)));
  }
  return iod_test::Report({sat_test::SiteLine(pass.site)}, lines);
}

void SaveShot(platform::ui::CWnd& window, const std::string& name) {
  const std::string folder = varnu::test::BinDir() + "/screenshots";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(window.GetWidget()->grab().toImage().save(
      QString::fromStdString(folder + "/" + name + ".png")));
}

std::string TleText(const sat_test::TleFields& f) {
  return sat_test::Line1(f) + "\r\n" + sat_test::Line2(f) + "\r\n";
}

TEST(TleToolsWindowUiTest, EvaluateFindsTheClockErrorAndLeavesTheTimesAsTheyWere) {
  Fixture f;
  CFitTLEEvaluateDlg* evaluate = f.p.window.OpenFitTleEvaluate();
  ASSERT_NE(evaluate, nullptr);
  EXPECT_EQ(Unstamped(evaluate->GetDlgItemText(CFitTLEEvaluateDlg::kOutput)),
            std::vector<std::string>{"Ready."});
  evaluate->SetDlgItemText(CFitTLEEvaluateDlg::kInput, TleText({}));
  evaluate->SendCommand(CFitTLEEvaluateDlg::kStart);
  EXPECT_EQ(Unstamped(evaluate->GetDlgItemText(CFitTLEEvaluateDlg::kOutput)).back(),
            "Error: IOD report window must be open.");

  ASSERT_NE(f.OpenReport(LatePass(f.pass)), nullptr);
  evaluate->SendCommand(CFitTLEEvaluateDlg::kReset);
  EXPECT_EQ(evaluate->GetDlgItemText(CFitTLEEvaluateDlg::kOutput), "");
  evaluate->SendCommand(CFitTLEEvaluateDlg::kStart);
  const auto first = ResidualRows(Unstamped(evaluate->GetDlgItemText(CFitTLEEvaluateDlg::kOutput)));
  ASSERT_EQ(first.size(), 8u);

  evaluate->SendCommand(CFitTLEEvaluateDlg::kReset);
  evaluate->SendCommand(CFitTLEEvaluateDlg::kFindTimeOffset);
  const auto lines = Unstamped(evaluate->GetDlgItemText(CFitTLEEvaluateDlg::kOutput));
  const auto with = Starting(lines, "------ With time offset=[");
  ASSERT_EQ(with.size(), 1u);
  double seconds = 0;
  ASSERT_EQ(std::sscanf(with[0].c_str(), "------ With time offset=[%lf]", &seconds), 1);
  EXPECT_NEAR(seconds, -2.0, 0.05);
  const auto rows = ResidualRows(lines);
  ASSERT_EQ(rows.size(), 16u);
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 8), first);
  EXPECT_NE(rows[8], first[0]);

  SaveShot(*evaluate, "evaluate_observations");
  evaluate->SendCommand(CFitTLEEvaluateDlg::kReset);
  evaluate->SendCommand(CFitTLEEvaluateDlg::kStart);
  EXPECT_EQ(ResidualRows(Unstamped(evaluate->GetDlgItemText(CFitTLEEvaluateDlg::kOutput))), first);

  evaluate->SendCommand(CFitTLEEvaluateDlg::kCancel);
  EXPECT_EQ(f.p.window.FitTleEvaluate(), nullptr);
}

TEST(TleToolsWindowUiTest, RefineGivesTheSameRefinedTleAgainAndCopiesIt) {
  Fixture f;
  ASSERT_NE(f.OpenReport(f.pass.Text()), nullptr);
  CFitTLERefineDlg* refine = f.p.window.OpenFitTleRefine();
  ASSERT_NE(refine, nullptr);
  platform::ui::CWnd* copy = refine->GetDlgItem(CFitTLERefineDlg::kCopy);
  EXPECT_FALSE(copy->IsWindowEnabled());
  sat_test::TleFields perturbed;
  perturbed.meanAnomaly += 0.3;
  refine->SetDlgItemText(CFitTLERefineDlg::kInput, TleText(perturbed));
  refine->SendCommand(CFitTLERefineDlg::kStart);
  EXPECT_TRUE(copy->IsWindowEnabled());
  const std::string line1 = refine->RefinedLine1(), line2 = refine->RefinedLine2();
  EXPECT_EQ(line1, sat_test::Line1(perturbed));
  EXPECT_NE(line2, sat_test::Line2(perturbed));
  const auto lines = Unstamped(refine->GetDlgItemText(CFitTLERefineDlg::kOutput));
  const auto heading = std::find(lines.begin(), lines.end(), "---- Refined TLE ----");
  ASSERT_GE(lines.end() - heading, 3);
  EXPECT_EQ(heading[1], line1);
  EXPECT_EQ(heading[2], line2);

  SaveShot(*refine, "refine_tle");
  refine->SendCommand(CFitTLERefineDlg::kCopy);
  refine->SendCommand(CFitTLERefineDlg::kStart);
  EXPECT_EQ(refine->RefinedLine1(), line1);
  EXPECT_EQ(refine->RefinedLine2(), line2);
  refine->SendCommand(CFitTLERefineDlg::kCopy);
  CTLEPropagatorDlg* propagator = f.p.window.TlePropagator();
  ASSERT_NE(propagator, nullptr);
  ASSERT_EQ(propagator->Store().size(), 2u);
  for (const auto& stored : propagator->Store()) {
    EXPECT_EQ(stored.name, "REFINED_TLE");
    EXPECT_EQ(stored.catalog, "25544");
  }
  EXPECT_TRUE(f.boxes.boxes().empty());

  refine->SendCommand(CFitTLERefineDlg::kReset);
  EXPECT_FALSE(copy->IsWindowEnabled());
  EXPECT_EQ(refine->GetDlgItemText(CFitTLERefineDlg::kOutput), "");
  // A TLE the fit cannot start from keeps the button off.
  refine->SetDlgItemText(CFitTLERefineDlg::kInput, "1 25544U");
  refine->SendCommand(CFitTLERefineDlg::kStart);
  EXPECT_FALSE(copy->IsWindowEnabled());
  EXPECT_EQ(Unstamped(refine->GetDlgItemText(CFitTLERefineDlg::kOutput)).back(),
            "Error: Please specify an input TLE.");
  refine->SendCommand(CFitTLERefineDlg::kCancel);
  EXPECT_EQ(f.p.window.FitTleRefine(), nullptr);
}

TEST(TleToolsWindowUiTest, TheSearchPlotsInANewGraphAndItsBestReachesThePropagator) {
  Fixture f;
  ASSERT_NE(f.OpenReport(f.pass.Text()), nullptr);
  CInitialTLEDlg* search = f.p.window.OpenInitialTle();
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(f.p.window.GraphMultiRange(), nullptr);
  search->SetDlgItemText(CInitialTLEDlg::kMin, "1.002");
  search->SetDlgItemText(CInitialTLEDlg::kMax, "1.2");
  search->SetDlgItemText(CInitialTLEDlg::kStep, "0.01");
  auto completed = [&] {
    const auto lines = Unstamped(search->GetDlgItemText(CInitialTLEDlg::kLog));
    return std::count(lines.begin(), lines.end(), "Search completed.");
  };
  for (int round = 1; round <= 2; ++round) {
    search->SendCommand(CInitialTLEDlg::kBegin);
    ASSERT_TRUE(QTest::qWaitFor([&] { return completed() == round; }, 120000));
    CGraphMultiRangeDlg* graph = f.p.window.GraphMultiRange();
    ASSERT_NE(graph, nullptr);
    const auto results = graph->View().Data().results;
    ASSERT_FALSE(results.empty());
    // A new graph each round: the second holds only its own search's results.
    for (std::size_t i = 1; i < results.size(); ++i)
      EXPECT_GT(results[i].range, results[i - 1].range);
  }
  SaveShot(*search, "initial_tle_search");
  EXPECT_GE(search->BestRmse(), 0.0);
  EXPECT_LT(search->BestRmse(), 0.01);
  search->SendCommand(CInitialTLEDlg::kCopy);
  CTLEPropagatorDlg* propagator = f.p.window.TlePropagator();
  ASSERT_NE(propagator, nullptr);
  ASSERT_EQ(propagator->Store().size(), 1u);
  EXPECT_EQ(propagator->Store()[0].name, "RSDC_TLE");
  EXPECT_TRUE(f.boxes.boxes().empty());

  // A new search window in place of the open one; the old one's sweep is over first.
  search->SendCommand(CInitialTLEDlg::kBegin);
  CInitialTLEDlg* again = f.p.window.OpenInitialTle();
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->Running());
  EXPECT_EQ(again->GetDlgItemText(CInitialTLEDlg::kMax), "1.200");
}

}  // namespace
