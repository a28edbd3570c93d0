// "Download Observations" from the main menu: a new window on every command, whose download
// from the loopback MPC lands in the main window's observation text form.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <fstream>

#include "platform/ui/menu.h"
#include "reports/ui/download_obs_dlg.h"
#include "reports/ui/existing_observations_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/mpc_existing_obs_standin.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"

namespace {

constexpr int kDownloadObservations = 32979;

TEST(DownloadObsWindowUiTest, EachCommandOpensAFreshWindowWhoseAnswerFillsTheTextForm) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  varnu::test::MpcStandIn mpc;
  std::ofstream(data.path() / "service_hosts.txt") << mpc.ServiceHosts();

  Program p;
  EXPECT_TRUE(p.window.GetMenu()->IsMenuItemEnabled(kDownloadObservations));
  p.window.SendCommand(kDownloadObservations);
  CDownloadObsDlg* first = p.window.DownloadObsWindow();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsWindowVisible());
  first->SetDlgItemText(CDownloadObsDlg::kNameCombo, "2024 AB1");
  qobject_cast<QAbstractButton*>(first->GetDlgItem(CDownloadObsDlg::kFromDatabase)->GetWidget())
      ->click();
  first->SendCommand(CDownloadObsDlg::kOkButton);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        CExistingObservationsDlg* form = p.window.ExistingObservations();
        return form && !form->Text().empty();
      },
      30000));
  CExistingObservationsDlg* form = p.window.ExistingObservations();
  EXPECT_EQ(form->GetWindowText(), "Text Form -- Observations");
  EXPECT_TRUE(form->IsWindowVisible());
  EXPECT_EQ(form->Text(), "observations of 433");
  EXPECT_TRUE(boxes.boxes().empty());
  first->OnTimer(40);
  EXPECT_EQ(first->GetDlgItemText(CDownloadObsDlg::kOkButton), "OK");
  EXPECT_TRUE(varnu::test::SaveWindowShot(*first->GetWidget(), "download_obs_window"));

  // A new window in place of the old one, opening on the name just downloaded.
  first->SetDlgItemText(CDownloadObsDlg::kNameCombo, "typed, not downloaded");
  p.window.SendCommand(kDownloadObservations);
  CDownloadObsDlg* second = p.window.DownloadObsWindow();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetDlgItemText(CDownloadObsDlg::kNameCombo), "2024 AB1");
  EXPECT_EQ(second->IsDlgButtonChecked(CDownloadObsDlg::kFromDatabase), 1);
  EXPECT_TRUE(second->GetDlgItem(CDownloadObsDlg::kOkButton)->IsWindowEnabled());

  second->SendCommand(CDownloadObsDlg::kCancelButton);
  EXPECT_EQ(p.window.DownloadObsWindow(), nullptr);
}

}  // namespace
