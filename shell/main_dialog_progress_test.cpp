/*
 * Sets the status model through the free functions and reads it back from the dialog, then tests
 * the abort flag the other way round: set on the dialog, read through the free function.
 */
#include "shell/main_dialog_progress.h"

#include <gtest/gtest.h>

#include "shell/skyloom_dlg.h"
#include "tests/test_support.h"

namespace {

using varnu::test::ScopedDataDir;

TEST(MainDialogProgress, FreeFunctionsSetTheDialogsStatusModel) {
  ScopedDataDir data;
  CSkyloomDlg main;
  shell::SetProgressStatus(main, "Aligning image", 2, 5);
  shell::SetProgressRange(main, 1, 5);
  shell::SetProgressPos(main, 3);
  // A snapshot, so the later status text needs a fresh call.
  RunProgress progress = main.GetRunProgress();
  // The index 2 given above is zero-based and therefore shows as 3.
  EXPECT_EQ(progress.status, "Aligning image (3/5)");
  EXPECT_EQ(progress.low, 1);
  EXPECT_EQ(progress.high, 5);
  EXPECT_EQ(progress.position, 3);
  shell::SetStatusText(main, "Merging detections...");
  // A plain status text replaces the counter along with the words.
  EXPECT_EQ(main.GetRunProgress().status, "Merging detections...");
}

TEST(MainDialogProgress, AbortFollowsTheDialog) {
  ScopedDataDir data;
  CSkyloomDlg main;
  EXPECT_FALSE(shell::IsAbortRequested(main));
  main.abortRequested = true;
  EXPECT_TRUE(shell::IsAbortRequested(main));
}

}  // namespace
