// The main window's known-object windows: the database window from the menu and from message
// 32858, and the load progress window of message 32773.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <fstream>

#include "orbits/element_progress_relay.h"
#include "orbits/mpcorb.h"
#include "orbits/mpcorb_line_fixture.h"
#include "orbits/ui/load_mpcorb_dlg.h"
#include "orbits/ui/load_mpcorb_progress_dlg.h"
#include "platform/ui/menu.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"

namespace {

TEST(KnownObjectWindowsUiTest, MenuAndMessageOpenTheDatabaseWindow) {
  varnu::test::ScopedDataDir data;
  Program p;
  EXPECT_TRUE(p.window.GetMenu()->IsMenuItemEnabled(32863));
  p.window.SendCommand(32863);
  CLoadMPCORBDlg* first = p.window.KnownObjectDatabase();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_EQ(first->GetWindowText(), "Known Object Database");
  first->SetDlgItemText(1326, "7.0");
  p.window.SendMessage(32858);
  ASSERT_NE(p.window.KnownObjectDatabase(), nullptr);
  EXPECT_TRUE(p.window.KnownObjectDatabase()->IsWindowVisible());
  EXPECT_EQ(p.window.KnownObjectDatabase()->GetDlgItemText(1326), "1.5");  // a new window
}

TEST(KnownObjectWindowsUiTest, Message32773CreatesAndDestroysTheProgressWindow) {
  varnu::test::ScopedDataDir data;
  Program p;
  for (platform::LPARAM open : {1, 1, 0}) {
    p.window.SendMessage(32773, 0, open);
    EXPECT_EQ(p.window.ElementProgressWindow() != nullptr, open != 0);
    EXPECT_EQ(p.main.ElementProgress().Exists(), open != 0);
  }
}

// Verify in the database window: the load shows its progress window, which goes when it ends.
TEST(KnownObjectWindowsUiTest, VerifyRunsTheProgramsLoad) {
  varnu::test::ScopedDataDir data;
  std::ofstream(data.path() / "MPCORB.DAT", std::ios::binary)
      << varnu::test::MpcorbLine(varnu::test::ErosFields());
  Program p;
  p.window.SendCommand(32863);
  CLoadMPCORBDlg* dlg = p.window.KnownObjectDatabase();
  ASSERT_NE(dlg, nullptr);
  dlg->SendCommand(1130);
  p.main.Mpcorb().WaitForLoad();
  QCoreApplication::processEvents();
  const std::string log = dlg->GetDlgItemText(1376);
  EXPECT_NE(log.find("#OBJECTS_____MPCORB.DAT=[1]"), std::string::npos) << log;
  EXPECT_NE(log.find("Finished verification"), std::string::npos) << log;
  EXPECT_EQ(p.window.ElementProgressWindow(), nullptr);
  EXPECT_EQ(p.main.Mpcorb().orbits().size(), 1u);
}

}  // namespace
