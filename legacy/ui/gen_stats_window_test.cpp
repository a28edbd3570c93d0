// "Generate Discovery Statistics" as the main window opens it (File > Legacy Functions): the
// downloads from a loopback MPC under stats_gen/, and the orbit program's summaries in
// generated_statistics.csv.
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "legacy/ui/gen_stats_dlg.h"
#include "orbits/find_orb_config.h"
#include "platform/ui/choosers.h"
#include "shell/ui/test_program.h"
#include "tests/menu_choice.h"
#include "tests/mpc_existing_obs_standin.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

// File > Legacy Functions > Generate Discovery Statistics, as a user reaches it.
void ChooseGenerateDiscoveryStatistics(CSkyloomWnd& window) {
  // The item is looked up by its texts, so renaming or moving it fails the test. A failed
  // assertion in this helper returns from the helper alone, which is why the callers check the
  // window pointer again.
  platform::ui::CMenu* bar = window.GetMenu();
  ASSERT_NE(bar, nullptr);
  for (int p = 0; p < bar->GetMenuItemCount(); ++p) {
    if (bar->GetMenuString(p) != "&File") continue;
    platform::ui::CMenu* file = bar->GetSubMenu(p);
    for (int i = 0; i < file->GetMenuItemCount(); ++i) {
      if (file->GetMenuString(i) != "Legacy Functions") continue;
      platform::ui::CMenu* legacy = file->GetSubMenu(i);
      ASSERT_NE(legacy, nullptr);
      for (int k = 0; k < legacy->GetMenuItemCount(); ++k) {
        if (legacy->GetMenuString(k) != "Generate Discovery Statistics") continue;
        const int id = legacy->GetMenuItemID(k);
        ASSERT_TRUE(legacy->IsMenuItemEnabled(id));
        window.SendCommand(id);
        return;
      }
    }
  }
  FAIL() << "no item File > Legacy Functions > Generate Discovery Statistics";
}

// Binary mode keeps "\r\n" as two characters on platforms that would otherwise translate it.
std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A list line naming the object in its columns 176 to 185.
std::string ListLine(const std::string& name) {
  // The 175 filler characters put the first letter of the name in column 176. For "2024 AB" that
  // makes 182 characters, and the resize adds six blanks to reach 188.
  std::string line(175, 'x');
  line += name;
  line.resize(188, ' ');
  return line + "\r\n";
}

TEST(GenStatsWindowUiTest, DownloadsEachListedObjectAndSummarisesEachObservationFile) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  varnu::test::MpcStandIn mpc;
  std::ofstream(data.path() / "service_hosts.txt") << mpc.ServiceHosts();
  varnu::test::TempDir dir;
  const fs::path list = dir.path() / "neos.txt";
  // The middle line ends long before column 176 and therefore names no object, leaving two to
  // download.
  std::ofstream(list) << ListLine("2024 AB") << "short line\r\n" << ListLine("1998/QE2");
  // The orbit program stands in as sh, which runs the copied observation file as its script.
  const fs::path findOrb = dir.path() / "fo";
  fs::create_directories(findOrb);
  fs::copy_file("/bin/sh", findOrb / "fo_modified");
  ASSERT_TRUE(SaveFindOrbConfig({.legacyPath = (findOrb / "fo_modified").string()}));
  const fs::path obs = dir.path() / "obs";
  fs::create_directories(obs);
  // Run as a script, this writes the discovery summary that the window is to collect: 7
  // observations, discoverer F51, object A1. The last command makes the run fail unless the first
  // argument is 103, so the arguments are tested as well.
  std::ofstream(obs / "a.txt") << "printf 'Num obs=7\\nRA=1.0\\nDE=0.5\\nDiscoverer=F51\\n"
                                  "A1\\t2020\\t02\\t29.25\\t.\\t.\\t.\\t.\\t0.3\\t0.4\\t.\\t.\\n'"
                                  " > 000_discovery.txt\n[ \"$1\" = 103 ] || exit 1\n";

  Program p;
  ChooseGenerateDiscoveryStatistics(p.window);
  CGenStatsDlg* window = p.window.GenStats();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetWindowText(), "Generate Discovery Statistics");
  platform::ui::SetChooserHandler(
      [&](const platform::ui::ChooserRequest& r) -> std::optional<std::string> {
        // One handler answers both choosers, telling them apart by kind: the observation folder
        // for a folder request, the list file otherwise.
        return r.kind == platform::ui::ChooserRequest::Kind::Folder ? obs.string() : list.string();
      });
  varnu::test::PressButton(*window, "Browse...");  // the list's
  EXPECT_EQ(window->GetDlgItemText(CGenStatsDlg::kListPath), list.string());
  // Sent by its id, because pressing "Browse..." by its text reaches the list's button.
  window->SendCommand(CGenStatsDlg::kBrowseFolder);
  // The handler refers to local variables of this test, so it is removed as soon as both paths are
  // chosen.
  platform::ui::SetChooserHandler({});
  EXPECT_EQ(window->GetDlgItemText(CGenStatsDlg::kFolder), obs.string());

  varnu::test::PressButton(*window, "Download...");
  const fs::path kept = data.path() / "stats_gen";
  // The answers arrive as messages, so the event loop has to run while waiting. This object is the
  // last in the list, so its file marks the end of the downloads. The slash in "1998/QE2" becomes
  // an underscore, since it would otherwise separate folders in the path.
  ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(kept / "1998_QE2.txt"); }, 60000));
  EXPECT_EQ(ReadText(kept / "2024 AB.txt"), "observations of 433");
  EXPECT_EQ(ReadText(kept / "1998_QE2.txt"), "observations of 433");
  // Exactly two files: the short line produced none.
  EXPECT_EQ(std::distance(fs::directory_iterator(kept), {}), 2);

  // Two runs give the one summary once.
  for (int run = 0; run < 2; ++run) varnu::test::PressButton(*window, "Process...");
  const std::string csv = ReadText(data.path() / "generated_statistics.csv");
  EXPECT_NE(csv.find("\r\n"), std::string::npos) << csv;
  // Two line ends mean the header and one summary, although the folder was processed twice.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 2) << csv;
  EXPECT_NE(csv.find(",\"A1\",\"F51\",7,"), std::string::npos) << csv;
  // The text after << is evaluated on failure alone, so boxes()[0] is not touched while the list
  // is empty.
  EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;

  // A new window shows the paths the last one used.
  ChooseGenerateDiscoveryStatistics(p.window);
  CGenStatsDlg* again = p.window.GenStats();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetDlgItemText(CGenStatsDlg::kListPath), list.string());
  EXPECT_EQ(again->GetDlgItemText(CGenStatsDlg::kFolder), obs.string());

  // Without the orbit program's path "Process..." says where to give it.
  ASSERT_TRUE(SaveFindOrbConfig({}));
  varnu::test::PressButton(*again, "Process...");
  // One box in the whole test: the earlier steps showed none, and the missing path is reported
  // once.
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text,
            "Please specify the path to the 'Modified' executable in Settings->FindOrb");
}

TEST(GenStatsWindowUiTest, TextsFitTheirControls) {
  varnu::test::ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(345);
}

}  // namespace
