/*
 * Checks that the active observatory is null or the dialog's own record according to its flag, and
 * that the stacked flag is passed through.
 */
#include "shell/main_dialog_observatory.h"

#include <gtest/gtest.h>

#include "shell/skyloom_dlg.h"
#include "tests/test_support.h"

namespace {

using varnu::test::ScopedDataDir;

TEST(MainDialogObservatory, ActiveOnlyWhileTheFlagIsSet) {
  // Declared before the dialog, so it is destroyed after it.
  ScopedDataDir data;
  CSkyloomDlg main;
  main.activeObservatoryFlag = false;
  EXPECT_EQ(shell::ActiveObservatory(main), nullptr);
  main.activeObservatoryFlag = true;
  // Compares addresses: a copy with equal values would fail.
  EXPECT_EQ(shell::ActiveObservatory(main), &main.observatory);
  main.stackedSet = true;
  EXPECT_TRUE(shell::IsStackedSet(main));
}

}  // namespace
