#include "charts/ui/plot_graph_dlg.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "charts/ui/test_mouse.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tests/test_paths.h"

namespace {

using namespace platform::ui;
using varnu::test::ScopedDataDir;

// Fills the window as the image-statistics report does: points, names, ranges, search.
void Feed(CPlotGraphDlg& dlg) {
  dlg.ClearPoints();
  for (PlotPoint p : {PlotPoint{1, 20}, {2, 12}, {3, 8}, {4, 9}, {5, 3}}) dlg.AddPoint(p.x, p.y);
  dlg.SetAxisNames("Mag", "SNR");
  PlotGraph& plot = dlg.Plot();
  CPlotGraphDlg::ComputeRanges(dlg.Points(), plot.xMin, plot.yMin, plot.xMax, plot.yMax);
  plot.xMin = plot.yMin = 0;
  plot.xMax = 8;
  plot.yMax = 40;
  dlg.UpdateScrollBars();
  plot.threshold = 10;
  plot.minSamples = 4;
  plot.minFraction = 0.8;
  dlg.ComputeThreshold();
  dlg.ShowThreshold();
  dlg.Redraw();
}

QImage Painted(CPlotGraphDlg& dlg) {
  return dlg.GetClientWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(PlotGraphUiTest, TemplateTextsFit) {
  ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(437);
}

TEST(PlotGraphUiTest, UpdateSearchesWithTheTypedParameters) {
  ScopedDataDir data;
  CPlotGraphDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(dlg.GetWindowText(), "Plot");
  Feed(dlg);
  EXPECT_EQ(dlg.GetWindowText(), "Plot: SNR vs Mag");
  EXPECT_FALSE(dlg.Plot().resultFound);
  EXPECT_EQ(dlg.GetDlgItemText(1180), "10.000000");
  EXPECT_EQ(dlg.GetDlgItemText(1325), "4");
  EXPECT_EQ(dlg.GetDlgItemText(1326), "80.000000");
  EXPECT_EQ(dlg.IsDlgButtonChecked(1465), BST_CHECKED);
  EXPECT_EQ(dlg.IsDlgButtonChecked(1485), BST_CHECKED);

  dlg.SendCommand(1486);  // right to left
  EXPECT_EQ(dlg.IsDlgButtonChecked(1486), BST_CHECKED);
  EXPECT_EQ(dlg.IsDlgButtonChecked(1485), BST_UNCHECKED);
  EXPECT_EQ(dlg.IsDlgButtonChecked(1465), BST_CHECKED);
  dlg.SetDlgItemText(1325, "1");
  dlg.SetDlgItemText(1326, "50");
  dlg.SendCommand(1472);
  EXPECT_TRUE(dlg.Plot().resultFound);
  EXPECT_DOUBLE_EQ(dlg.Plot().resultFraction, 0.5);
  EXPECT_DOUBLE_EQ(dlg.Plot().resultPosition, 3.0);
  EXPECT_EQ(dlg.GetDlgItemText(1326), "50");

  dlg.SendCommand(1466);  // below 10: the first window, x = 5 and 4, passes
  dlg.SendCommand(1472);
  EXPECT_DOUBLE_EQ(dlg.Plot().resultPosition, 5.0);
  dlg.SetDlgItemText(1325, "none");
  dlg.SendCommand(1472);
  EXPECT_EQ(dlg.Plot().minSamples, 0);
  EXPECT_FALSE(dlg.Plot().resultFound);
}

TEST(PlotGraphUiTest, PaintsPointsThresholdAndFollowsTheMouse) {
  ScopedDataDir data;
  CPlotGraphDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create());
  Feed(dlg);
  PlotGraph& plot = dlg.Plot();
  plot.searchDirection = kSearchRightToLeft;
  plot.minSamples = 1;
  plot.minFraction = 0.5;
  dlg.ComputeThreshold();
  dlg.ShowWindow(SW_SHOW);
  QImage image = Painted(dlg);
  ASSERT_GE(image.width(), 960);
  // (2, 12) lands on 50 + int(2 / 8 * 910) = 277, 490 - int(12 / 40 * 490) = 343.
  EXPECT_EQ(image.pixel(275, 343), qRgb(0, 0, 0));  // the square's left edge
  EXPECT_EQ(image.pixel(277, 343), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(270, 343), qRgb(255, 255, 255));
  int red = 0;  // the dashed line at x = 3
  for (int y = 0; y <= 490; ++y) red += image.pixel(391, y) == qRgb(255, 0, 0);
  EXPECT_GT(red, 100);
  EXPECT_LT(red, 480);
  image.save(QString::fromStdString(varnu::test::BinDir() + "/screenshots/plot_graph_dlg.png"));

  SendMouseMove(dlg.GetClientWidget(), QPoint(150, 90));
  EXPECT_EQ(plot.cursorX, 150);
  EXPECT_EQ(plot.cursorY, 90);
  image = Painted(dlg);
  EXPECT_EQ(image.pixel(600, 90), qRgb(0, 0, 0));  // the cross-hair
}

TEST(PlotGraphUiTest, SlidersNarrowTheRanges) {
  ScopedDataDir data;
  CPlotGraphDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create());
  Feed(dlg);
  auto* minX = dlg.Item<CSliderCtrl>(1482);
  auto* maxX = dlg.Item<CSliderCtrl>(1483);
  auto* minY = dlg.Item<CSliderCtrl>(1105);
  auto* maxY = dlg.Item<CSliderCtrl>(1106);
  EXPECT_EQ(minX->GetRangeMax(), 80);
  EXPECT_EQ(maxX->GetPos(), 80);
  EXPECT_EQ(minY->GetPos(), 40);
  EXPECT_EQ(maxY->GetPos(), 0);

  dlg.OnHScroll(TB_THUMBTRACK, 30, maxX);
  dlg.OnHScroll(TB_THUMBTRACK, 50, minX);  // past Max X
  EXPECT_EQ(minX->GetPos(), 30);
  EXPECT_DOUBLE_EQ(dlg.Plot().xMin, 3.0);
  EXPECT_DOUBLE_EQ(dlg.Plot().xMax, 3.0);
  dlg.OnHScroll(TB_THUMBTRACK, 25, minY);
  EXPECT_DOUBLE_EQ(dlg.Plot().yMin, 15.0);
  dlg.OnHScroll(TB_THUMBTRACK, 30, maxY);  // below Min Y
  EXPECT_EQ(maxY->GetPos(), 25);
  EXPECT_DOUBLE_EQ(dlg.Plot().yMax, 15.0);
}

}  // namespace
