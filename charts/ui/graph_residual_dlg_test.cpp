#include "charts/ui/graph_residual_dlg.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "charts/ui/test_mouse.h"
#include "platform/ui/controls.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tests/test_paths.h"

namespace {

using namespace platform::ui;
using varnu::test::ScopedDataDir;

StarStatRecord Star(double x, double y, double maxRes) {
  StarStatRecord r;
  r.inX = x;
  r.inY = y;
  r.maxRes = maxRes;
  r.snrPeak = 20.0;
  return r;
}

struct Feed {
  std::optional<FrameSize> frame = FrameSize{300, 200};
  std::vector<StarStatRecord> records;
  bool withReport = true;
  ResidualMapSource Source() {
    return {
        [this] { return frame; },
        [this]() -> const std::vector<StarStatRecord>* { return withReport ? &records : nullptr; }};
  }
};

QRgb PixelAt(CGraphResidualDlg& dlg, int x, int y) {
  return dlg.GetClientWidget()->grab().toImage().pixel(x, y);
}

TEST(GraphResidualUiTest, TemplateTextsFit) {
  ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(466);
}

TEST(GraphResidualUiTest, CellsColouredByMedianAndHoverReadOut) {
  ScopedDataDir data;
  Feed feed;
  // Top-left quarter of the frame: five stars, median 0.2; bottom-right: two stars.
  for (double res : {0.1, 0.3, 0.5, 0.05, 0.2}) feed.records.push_back(Star(20, 30, res));
  feed.records.push_back(Star(250, 150, 1.0));
  feed.records.push_back(Star(260, 160, 2.0));
  CGraphResidualDlg dlg(nullptr, feed.Source());
  ASSERT_TRUE(dlg.Create());
  dlg.ShowWindow(SW_SHOW);
  EXPECT_EQ(dlg.GetWindowText(), "Median Residual");
  auto* list = dlg.Item<CComboBox>(1361);
  ASSERT_EQ(list->GetCount(), 32);
  EXPECT_EQ(list->GetLBText(31), "32");
  EXPECT_EQ(list->GetCurSel(), 0);
  EXPECT_EQ(dlg.GetDlgItemText(1181), "---");
  EXPECT_EQ(dlg.GetDlgItemText(1180), "0");
  EXPECT_EQ(dlg.Map().plotHeight, 341);

  list->SetCurSel(1);
  dlg.SendCommand(1361, CBN_SELCHANGE);
  EXPECT_EQ(dlg.Map().divisions, 2);
  // Cells of 256 x 170 from y 86.
  EXPECT_EQ(PixelAt(dlg, 128, 171), qRgb(151, 249, 202));
  EXPECT_EQ(PixelAt(dlg, 384, 341), qRgb(64, 64, 64));
  EXPECT_EQ(PixelAt(dlg, 128, 40), qRgb(0, 0, 0));

  SendMouseMove(dlg.GetClientWidget(), QPoint(128, 171));
  EXPECT_TRUE(dlg.Map().hovering);
  EXPECT_EQ(dlg.GetDlgItemText(1181), "0.200");
  EXPECT_EQ(dlg.GetDlgItemText(1180), "5");
  EXPECT_EQ(PixelAt(dlg, 128, 86), qRgb(255, 0, 0));  // the hovered cell's outline
  SendMouseMove(dlg.GetClientWidget(), QPoint(384, 341));
  EXPECT_EQ(dlg.GetDlgItemText(1181), "1.500");
  EXPECT_EQ(dlg.GetDlgItemText(1180), "2");
  EXPECT_EQ(PixelAt(dlg, 128, 86), qRgb(0, 0, 0));
  dlg.GetClientWidget()->grab().save(QString::fromStdString(varnu::test::BinDir() + "/screenshots/graph_residual_dlg.png"));
  SendMouseMove(dlg.GetClientWidget(), QPoint(384, 40));
  EXPECT_EQ(dlg.GetDlgItemText(1181), "---");
  EXPECT_EQ(dlg.GetDlgItemText(1180), "0");
}

TEST(GraphResidualUiTest, WithoutReportOrFramesNoCellsAreDrawn) {
  ScopedDataDir data;
  Feed feed;
  feed.records.push_back(Star(20, 30, 0.1));
  feed.withReport = false;
  CGraphResidualDlg dlg(nullptr, feed.Source());
  ASSERT_TRUE(dlg.Create());
  dlg.ShowWindow(SW_SHOW);
  SendMouseMove(dlg.GetClientWidget(), QPoint(200, 200));
  EXPECT_TRUE(dlg.Map().hovering);
  EXPECT_EQ(dlg.GetDlgItemText(1181), "---");
  EXPECT_EQ(dlg.GetDlgItemText(1180), "0");
  EXPECT_EQ(PixelAt(dlg, 200, 200), qRgb(0, 0, 0));

  Feed empty;
  empty.frame.reset();
  CGraphResidualDlg none(nullptr, empty.Source());
  ASSERT_TRUE(none.Create());
  EXPECT_EQ(none.Map().plotWidth, 0);
  EXPECT_EQ(none.GetDlgItemText(1180), "");  // the read-out is left alone
}

}  // namespace
