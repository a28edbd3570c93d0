// "Identify Linkages" from the main menu: the object linker runs on two generated repositories,
// its links reach the link results through the main window, and a second choice of the command
// while it prepares says so and raises the same window.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "orbits/find_orb_sandbox.h"
#include "orbits/ui/obs_linker_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/link_fixtures.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::ui;

constexpr int kIdentifyLinkages = 33048, kStart = 1412;

void WaitForIdle(CObsLinkerDlg& linker) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  platform::WaitUntil([&] { return linker.Idle() || std::chrono::steady_clock::now() > end; });
  ASSERT_TRUE(linker.Idle());
}

TEST(ObsLinkerWindowUiTest, IdentifyLinkagesRunsTheLinkerIntoTheLinkResults) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  varnu::test::TempDir dir;
  varnu::test::WriteLinkRepositories(dir.path() / "a", dir.path() / "b");
  const fs::path fo = dir.path() / "fo";
  varnu::test::InstallLinkingStandin(fo);
  // The version test waits while the stand-in is held: the linker stays in its first stage.
  std::ofstream(fo / "standin_hold") << "\n";

  Program p;
  std::vector<RankedLink> handed;
  p.window.showLinkResults = [&](std::vector<RankedLink> rows) {
    handed = rows;
    return rows;
  };
  p.window.SendCommand(kIdentifyLinkages);
  CObsLinkerDlg* linker = p.window.ObsLinker();
  ASSERT_NE(linker, nullptr);
  linker->AddFolder(CObsLinkerDlg::kSetA, (dir.path() / "a").string());
  linker->AddFolder(CObsLinkerDlg::kSetB, (dir.path() / "b").string());
  linker->SendCommand(kStart);
  ASSERT_TRUE(linker->Busy());
  p.window.SendCommand(kIdentifyLinkages);
  EXPECT_EQ(p.window.ObsLinker(), linker);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Processing in progress -- please wait");
  EXPECT_EQ(boxes.boxes()[0].caption, "Error");

  fs::remove(fo / "standin_hold");
  WaitForIdle(*linker);
  ASSERT_EQ(handed.size(), 9u);
  int firstRanks = 0;
  for (const RankedLink& row : handed)
    if (row.rank == 1) {
      ++firstRanks;
      EXPECT_EQ(row.nameA.back(), row.nameB.back()) << row.nameA << " " << row.nameB;
    }
  EXPECT_EQ(firstRanks, 3);
  EXPECT_EQ(linker->ShownLinks().size(), 9u);
  EXPECT_EQ(boxes.boxes().size(), 1u);
}

}  // namespace
