// The main menu's "Plate Solve Images", the plate-solve log window and the end of a run.

#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <regex>
#include <string>

#include "astrometry/plate_solve_state.h"
#include "astrometry/ui/plate_solve_dlg.h"
#include "astrometry/ui/plate_solve_progress_dlg.h"
#include "improc/progress_log.h"
#include "platform/ui/menu.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"

namespace {

using namespace platform::ui;

void Log(Program& p, const std::string& text, int wParam) {
  platform::SendMessage(p.window.GetSafeHwnd(),
                        platform::MakeTextMessage(MSG_PLATE_SOLVE_LOG, text, wParam, 0));
}

TEST(OpenPlateSolveUiTest, PlateSolveImagesOpensOneWindowReplacedOnReopening) {
  varnu::test::ScopedDataDir data;
  Program p;
  EXPECT_TRUE(p.window.GetMenu()->IsMenuItemEnabled(32812));
  p.window.SendCommand(32812);
  CPlateSolveDlg* first = p.window.PlateSolve();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_EQ(first->GetPlacementVersion(), 0x2000a);
  first->SendCommand(1206);
  p.window.SendCommand(32812);
  ASSERT_NE(p.window.PlateSolve(), nullptr);
  EXPECT_TRUE(p.window.PlateSolve()->PerObservatory());
  EXPECT_EQ(std::count_if(p.main.OpenDialogList.begin(), p.main.OpenDialogList.end(),
                          [](CMyDialog* w) { return w->GetTemplateId() == 187; }),
            1);
}

TEST(OpenPlateSolveUiTest, FirstLogLineOpensTheProgressWindowAndCloseDestroysIt) {
  varnu::test::ScopedDataDir data;
  Program p;
  EXPECT_EQ(p.window.PlateSolveProgress(), nullptr);
  SendPlateSolveLog(p.main, "Identifying reference image...");
  CPlateSolveProgressDlg* progress = p.window.PlateSolveProgress();
  ASSERT_NE(progress, nullptr);
  EXPECT_TRUE(progress->IsWindowVisible());
  EXPECT_EQ(progress->GetPlacementVersion(), 0x20000);
  Log(p, "plain line", 1);
  const std::string text = progress->Log().GetWindowText();
  EXPECT_TRUE(std::regex_search(
      text,
      std::regex(R"(^\[\d{4}/\d\d/\d\d \d\d:\d\d:\d\d\]: Identifying reference image\.\.\.)")))
      << text;
  EXPECT_NE(text.find("\nplain line"), std::string::npos) << text;
  EXPECT_EQ(text.find("]: plain line"), std::string::npos) << text;

  p.window.SendCommand(32812);
  p.window.PlateSolve()->SendCommand(1661);
  EXPECT_EQ(progress->Log().GetWindowText(), "");

  SendClosePlateSolveProgress(p.main);
  EXPECT_EQ(p.window.PlateSolveProgress(), nullptr);
  SendPlateSolveLog(p.main, "again");
  ASSERT_NE(p.window.PlateSolveProgress(), nullptr);
  EXPECT_NE(p.window.PlateSolveProgress()->Log().GetWindowText().find("again"), std::string::npos);
}

TEST(OpenPlateSolveUiTest, EndOfARunReachesTheStateAndTheWindow) {
  varnu::test::ScopedDataDir data;
  Program p;
  p.window.SendCommand(32812);
  PlateSolveState& state = p.main.EnsurePlateSolveState();
  state.busy = true;
  p.window.SendCommand(32812);
  CPlateSolveDlg* dlg = p.window.PlateSolve();
  EXPECT_EQ(dlg->GetDlgItemText(1002), "Abort");
  EXPECT_FALSE(dlg->GetDlgItem(1619)->IsWindowEnabled());
  state.solved = true;
  SendPlateSolveRunFinished(p.main);
  EXPECT_FALSE(state.busy);
  EXPECT_EQ(dlg->GetDlgItemText(1002), "Start");
  EXPECT_TRUE(dlg->GetDlgItem(1619)->IsWindowEnabled());
  ASSERT_NE(p.window.PlateSolveProgress(), nullptr);
  EXPECT_NE(p.window.PlateSolveProgress()->Log().GetWindowText().find("Plate solving finished OK."),
            std::string::npos);
}

}  // namespace
