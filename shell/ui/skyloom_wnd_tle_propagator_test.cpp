// The main menu's "TLE Propagator" opens the propagator once and keeps it; a window its user
// closed is built again with the store as saved.

#include <gtest/gtest.h>

#include "platform/ui/menu.h"
#include "satellites/tle_store.h"
#include "satellites/tle_test_lines.h"
#include "satellites/ui/tle_propagator_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"

namespace {

constexpr int kTlePropagatorCommand = 33966;

TEST(SkyloomWndTlePropagatorUiTest, MenuOpensOneWindowOnTheStore) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  sat_test::TleFields f;
  std::vector<TLERecord> store;
  ASSERT_EQ(AddTleToStore(store, sat_test::Line1(f) + "\n" + sat_test::Line2(f), ""),
            AddTleOutcome::kAdded);

  Program p;
  ASSERT_TRUE(p.window.GetMenu()->IsMenuItemEnabled(kTlePropagatorCommand));
  EXPECT_EQ(p.window.TlePropagator(), nullptr);
  p.window.SendCommand(kTlePropagatorCommand);
  CTLEPropagatorDlg* first = p.window.TlePropagator();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_EQ(first->List().GetItemCount(), 1);
  EXPECT_EQ(p.window.OpenTlePropagator(), first);

  first->DestroyWindow();
  CTLEPropagatorDlg* again = p.window.OpenTlePropagator();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->IsWindow());
  EXPECT_EQ(again->List().GetItemCount(), 1);
}

}  // namespace
