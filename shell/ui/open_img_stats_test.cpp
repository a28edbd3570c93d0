// The Image Statistics window and its report as the main window keeps them, with the chart
// windows the report opens.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "astrometry/ui/img_stats_dlg.h"
#include "astrometry/ui/img_stats_report_dlg.h"
#include "charts/ui/graph_residual_dlg.h"
#include "charts/ui/plot_graph_dlg.h"
#include "imagemodel/img_frame.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"

namespace {

using namespace platform::ui;

int OpenCount(const Program& p, int templateId) {
  return static_cast<int>(
      std::count_if(p.main.OpenDialogList.begin(), p.main.OpenDialogList.end(),
                    [templateId](CMyDialog* w) { return w->GetTemplateId() == templateId; }));
}

void Feed(CImgStatsReportDlg& report, int count) {
  for (int k = 0; k < count; ++k) {
    platform::Message m = platform::MakeMessage(MSG_STATS_RECORD, 2000);
    m.data = std::make_shared<StarStatRecord>(
        StarStatRecord{.inX = 10.0 + k, .inY = 20.0, .maxRes = 0.5, .snrPeak = 5.0});
    report.SendMessage(std::move(m));
  }
  report.SendMessage(MSG_STATS_DONE);
}

TEST(OpenImgStatsUiTest, OneStatisticsWindowAndOneHiddenReport) {
  varnu::test::ScopedDataDir data;
  Program p;
  p.window.OpenImgStats();
  CImgStatsDlg* first = p.window.ImgStats();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_EQ(first->GetDlgItemText(1328), "2000");
  EXPECT_EQ(first->Item<CComboBox>(1361)->GetCurSel(), 1);
  p.window.OpenImgStats();
  EXPECT_EQ(OpenCount(p, 435), 1);

  ASSERT_NE(p.window.OpenGraphResidual(true), nullptr);
  CImgStatsReportDlg* report = p.window.NewImgStatsReport();
  ASSERT_EQ(report, p.window.ImgStatsReport());
  EXPECT_EQ(OpenCount(p, 466), 0);  // a new report closes the residual map
  EXPECT_TRUE(report->IsWindow());
  EXPECT_FALSE(report->IsWindowVisible());
  p.window.NewImgStatsReport();
  EXPECT_EQ(OpenCount(p, 439), 1);
}

TEST(OpenImgStatsUiTest, ReportCommandsOpenTheMainWindowsCharts) {
  varnu::test::ScopedDataDir data;
  Program p;
  auto frame = std::make_unique<ImgFrame>();
  frame->SetSize(200, 100);
  p.main.runFrames.push_back(std::move(frame));
  CImgStatsReportDlg* report = p.window.NewImgStatsReport();
  Feed(*report, 6);

  report->SendCommand(33056);  // MaxRes vs Mag
  ASSERT_NE(p.window.PlotGraph(), nullptr);
  EXPECT_EQ(p.window.PlotGraph()->Points().size(), 6u);
  EXPECT_EQ(p.window.PlotGraph()->GetWindowText(), "Plot: MaxRes vs Mag");

  report->SendCommand(33068);  // Median Residual, over the report's records
  CGraphResidualDlg* map = p.window.GraphResidual();
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->IsWindowVisible());
  map->OnMouseMove(0, Point{256, 256});
  EXPECT_EQ(map->GetDlgItemText(1180), "6");
}

}  // namespace
