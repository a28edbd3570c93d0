// The chart windows the image-statistics report opens through the main window.

#include <gtest/gtest.h>

#include <algorithm>

#include "charts/ui/graph_residual_dlg.h"
#include "charts/ui/plot_graph_dlg.h"
#include "imagemodel/img_frame.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"

namespace {

long OpenWindowsOf(const Program& p, int templateId) {
  return std::count_if(p.main.OpenDialogList.begin(), p.main.OpenDialogList.end(),
                       [templateId](CMyDialog* w) { return w->GetTemplateId() == templateId; });
}

TEST(OpenChartsUiTest, PlotWindowIsReplacedOnEveryOpening) {
  varnu::test::ScopedDataDir data;
  Program p;
  CPlotGraphDlg* first = p.window.OpenPlotGraph();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(p.window.PlotGraph(), first);
  EXPECT_TRUE(first->IsWindowVisible());
  first->AddPoint(1, 2);
  first->SetAxisNames("Mag", "SNR");
  CPlotGraphDlg* second = p.window.OpenPlotGraph();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(p.window.PlotGraph(), second);
  EXPECT_TRUE(second->Points().empty());
  EXPECT_EQ(second->GetWindowText(), "Plot");
  EXPECT_EQ(OpenWindowsOf(p, 437), 1);
}

TEST(OpenChartsUiTest, ResidualMapTakesTheFirstFrameAndClosesWithoutShow) {
  varnu::test::ScopedDataDir data;
  Program p;
  auto frame = std::make_unique<ImgFrame>();
  frame->SetSize(2000, 3000);
  p.main.runFrames.push_back(std::move(frame));
  CGraphResidualDlg* map = p.window.OpenGraphResidual(true);
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->IsWindowVisible());
  EXPECT_EQ(map->Map().plotWidth, 341);
  EXPECT_EQ(map->Map().plotHeight, 512);
  EXPECT_EQ(map->GetDlgItemText(1180), "0");  // no report window yet
  EXPECT_NE(p.window.OpenGraphResidual(true), nullptr);
  EXPECT_EQ(OpenWindowsOf(p, 466), 1);
  EXPECT_EQ(p.window.OpenGraphResidual(false), nullptr);
  EXPECT_EQ(p.window.GraphResidual(), nullptr);
  EXPECT_EQ(OpenWindowsOf(p, 466), 0);
}

}  // namespace
