// A user's session with sat_id in windows: Settings->Sat ID stores the program, the text form's
// observations go to it and its matches open in the match results window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "orbits/ui/sat_id_dlg.h"
#include "orbits/ui/sat_matches_dlg.h"
#include "platform/ui/menu.h"
#include "reports/ui/existing_observations_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/sat_id_standin.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

const char* kLines =
    "     K24A01A  C2024 03 05.50000 12 34 56.78 +12 34 56.7          18.5 V      G96\r\n"
    "     K24A01B  C2024 03 06.50000 12 35 56.78 +12 35 56.7          18.6 V      G96\r\n";

Lines FileLines(const fs::path& path) {
  std::ifstream in(path);
  Lines lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(SatIdSessionWindowUiTest, SettingsFromTheMenuRunTheProgramAndShowItsMatches) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  varnu::test::TempDir program;
  const fs::path exe = varnu::test::InstallSatIdStandin(program.path());
  std::ofstream(program.path() / "sat_id_table.txt") << "K24A01B\t44235 STARLINK-31 0.8 deg\n";
  Program p;

  ASSERT_TRUE(p.window.GetMenu()->IsMenuItemEnabled(32867));
  p.window.SendCommand(32867);
  CSatIDDlg* settings = p.window.SatIdSettingsWindow();
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->IsWindowVisible());
  EXPECT_EQ(settings->GetWindowText(), "Sat ID Settings");
  settings->SendCommand(1002);  // no path yet
  EXPECT_EQ(boxes.boxes().size(), 1u);
  EXPECT_TRUE(settings->IsWindowVisible());
  EXPECT_FALSE(fs::exists(data.path() / "path_sat_id.dat"));
  boxes.clear();
  settings->SetDlgItemText(1180, exe.string());
  settings->SendCommand(1002);
  EXPECT_FALSE(settings->IsWindowVisible());
  EXPECT_EQ(fs::file_size(data.path() / "path_sat_id.dat"), 4120u);

  CExistingObservationsDlg* form = p.window.OpenExistingObservations();
  ASSERT_NE(form, nullptr);
  form->SetDlgItemText(CExistingObservationsDlg::kTextControl, kLines);
  ASSERT_TRUE(form->RunSatIdOnText());
  EXPECT_EQ(FileLines(program.path() / "sat_id_args.txt"),
            (Lines{"sat_obs.txt", "-q", "3", "-r", "3.000000", "-y", "0.010000"}));
  CSatMatchesDlg* matches = p.window.SatMatches();
  ASSERT_NE(matches, nullptr);
  EXPECT_TRUE(matches->IsWindowVisible());
  const std::string shown = matches->GetDlgItemText(CSatMatchesDlg::kTextControl);
  EXPECT_NE(shown.find("44235 STARLINK-31"), std::string::npos) << shown;
  EXPECT_NE(shown.find("K24A01A"), std::string::npos) << shown;
  EXPECT_TRUE(varnu::test::SaveWindowShot(*matches->GetWidget(), "sat_id_matches"));
  EXPECT_TRUE(boxes.boxes().empty());

  // A second opening shows what was stored.
  p.window.SendCommand(32867);
  ASSERT_NE(p.window.SatIdSettingsWindow(), nullptr);
  EXPECT_EQ(p.window.SatIdSettingsWindow()->GetDlgItemText(1180), exe.string());
}

}  // namespace
