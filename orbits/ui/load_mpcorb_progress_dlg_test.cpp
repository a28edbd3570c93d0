/*
 * Walks one window through its life against a real relay: created, updated, cancelled, deleted,
 * with the relay asked at both ends whether it has a window.
 */
#include "orbits/ui/load_mpcorb_progress_dlg.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "tests/test_support.h"

namespace {

// While the window exists the relay's updates reach it; its Cancel raises the relay's flag.
TEST(LoadMpcorbProgressUiTest, ShowsTheRelayedUpdatesAndCancels) {
  varnu::test::ScopedDataDir data;
  ElementProgressRelay relay;
  auto dlg = std::make_unique<CLoadMPCORBProgressDlg>(nullptr, relay);
  ASSERT_TRUE(dlg->Create());
  EXPECT_TRUE(relay.Exists());
  auto* bar = dlg->Item<platform::ui::CProgressCtrl>(1134);
  EXPECT_EQ(bar->GetPos(), 0);
  relay.ShowPercent(42);
  // Updates are posted, so the controls change only once the event loop has run.
  QCoreApplication::processEvents();
  EXPECT_EQ(bar->GetPos(), 42);
  EXPECT_EQ(dlg->GetDlgItemText(1135), "Loading MPCORB database...42%");
  relay.SetCaption("Computing positions");
  // 43 differs from the earlier 42, so the bar check below proves that this update arrived too.
  relay.ShowStatus("Object 3 of 7", 43);
  QCoreApplication::processEvents();
  EXPECT_EQ(dlg->GetWindowText(), "Computing positions");
  EXPECT_EQ(dlg->GetDlgItemText(1135), "Object 3 of 7");
  EXPECT_EQ(bar->GetPos(), 43);
  EXPECT_FALSE(relay.CancelRequested());
  dlg->SendCommand(1041);
  EXPECT_TRUE(relay.CancelRequested());
  EXPECT_TRUE(dlg->IsWindow()) << "the load closes the window once it has stopped";
  // Deleting the dialog must detach it, or the relay would keep the handle of a window that is
  // gone.
  dlg.reset();
  EXPECT_FALSE(relay.Exists());
}

}  // namespace
