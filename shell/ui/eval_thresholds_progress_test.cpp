#include <gtest/gtest.h>

#include "foundation/ui/progress_eval_thresholds_dlg.h"
#include "shell/runs/eval_thresholds_run.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"

namespace {

using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;

TEST(EvalThresholdsProgressUiTest, StepMessagesReachTheRunAndItsProgressWindow) {
  ScopedDataDir data;
  Program p;
  MessageBoxRecorder boxes;
  // Without loaded frames the chain stops at once.
  p.window.SendMessage(platform::MakeMessage(MSG_EVAL_THRESHOLDS_STEP, kEvalThresholdsStart, 0));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "EvalThresholds: First image is NULL");
  EXPECT_EQ(boxes.boxes()[0].caption, "Error");
  EXPECT_FALSE(p.main.evalThresholds->Active());

  EXPECT_EQ(p.window.EvalThresholdsProgress(), nullptr);
  p.window.ShowEvalThresholdsStep(0, 30);
  CProgressEvalThresholdsDlg* dlg = p.window.EvalThresholdsProgress();
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_EQ(dlg->GetDlgItemText(1011), "Processing [0/30]... 0.0% complete");
  p.window.ShowEvalThresholdsStep(29, 30);
  EXPECT_EQ(p.window.EvalThresholdsProgress(), dlg);  // the same window
  EXPECT_EQ(dlg->GetDlgItemText(1011), "Processing [29/30]... 96.7% complete");
  dlg->SendCommand(1396);  // Abort
  EXPECT_TRUE(p.main.evalThresholds->AbortRequested());
  EXPECT_TRUE(p.main.abortRequested);
  p.window.CloseEvalThresholdsProgress();
  EXPECT_EQ(p.window.EvalThresholdsProgress(), nullptr);
}

}  // namespace
