#include "orbits/ui/sat_matches_dlg.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/menu.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"

namespace {

using platform::ui::Rect;

TEST(SatMatchesDlgUiTest, ShowsTheAnswerInACopyablePaneThatFollowsTheWindow) {
  varnu::test::ScopedDataDir data;
  CSatMatchesDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create());
  dlg.ShowWindow(platform::ui::SW_SHOW);
  EXPECT_EQ(dlg.GetWindowText(), "Satellite Match Results");
  const std::string answer =
      "q=3 r=3.000000 y=0.010000\n     K24A01A  C2024 03 05.50000\n    44235 STARLINK-31\n";
  dlg.ShowText(answer);
  EXPECT_EQ(dlg.GetDlgItemText(CSatMatchesDlg::kTextControl), answer);
  ASSERT_NE(dlg.Text().GetContextMenu(), nullptr);  // the pane's clipboard menu

  const Rect pane0 = dlg.GetDlgItem(CSatMatchesDlg::kTextControl)->GetWindowRect();
  const Rect w = dlg.GetWindowRect();
  dlg.MoveWindow(w.left, w.top, w.Width() + 100, w.Height() + 40);
  const Rect pane = dlg.GetDlgItem(CSatMatchesDlg::kTextControl)->GetWindowRect();
  EXPECT_EQ(pane.Width(), pane0.Width() + 100);
  EXPECT_EQ(pane.Height(), pane0.Height() + 40);
}

TEST(SatMatchesDlgUiTest, TextsFitTheirControls) {
  varnu::test::ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(382);
}

}  // namespace
