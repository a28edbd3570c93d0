// The Image Statistics window and its report as the main window keeps them.

#include <gtest/gtest.h>

#include <algorithm>

#include "astrometry/ui/img_stats_dlg.h"
#include "astrometry/ui/img_stats_report_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"

namespace {

using namespace platform::ui;

int OpenCount(const Program& p, int templateId) {
  return static_cast<int>(
      std::count_if(p.main.OpenDialogList.begin(), p.main.OpenDialogList.end(),
                    [templateId](CMyDialog* w) { return w->GetTemplateId() == templateId; }));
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

  CImgStatsReportDlg* report = p.window.NewImgStatsReport();
  ASSERT_EQ(report, p.window.ImgStatsReport());
  EXPECT_TRUE(report->IsWindow());
  EXPECT_FALSE(report->IsWindowVisible());
  p.window.NewImgStatsReport();
  EXPECT_EQ(OpenCount(p, 439), 1);
}

}  // namespace
