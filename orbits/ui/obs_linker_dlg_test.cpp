#include "orbits/ui/obs_linker_dlg.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "foundation/paths.h"
#include "orbits/find_orb_sandbox.h"
#include "orbits/object_repositories.h"
#include "orbits/ui/object_repositories_dlg.h"
#include "platform/ui/controls.h"
#include "tests/link_fixtures.h"
#include "tests/modal_answer.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::ui;
using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;
using varnu::test::TempDir;
using Texts = std::vector<std::string>;

constexpr int kStart = 1412, kStatus = 1492, kTimeout = 1324, kThreads = 1361;
constexpr int kAddRepositoryA = 1180, kRemoveA = 1010, kMoveToB = 1011, kMoveToA = 1014;

struct LinkerWindow {
  ScopedDataDir data;
  TempDir dir;
  MessageBoxRecorder boxes;
  std::unique_ptr<CObsLinkerDlg> dlg;

  void Open() {
    dlg = std::make_unique<CObsLinkerDlg>(nullptr);
    ASSERT_TRUE(dlg->Create());
    dlg->ShowWindow(SW_SHOW);
  }
  ~LinkerWindow() {
    if (dlg && dlg->IsWindow()) dlg->DestroyWindow();
  }
  Texts Column(CObsLinkerDlg::Set set, int column) {
    Texts texts;
    for (int row = 0; row < dlg->List(set).GetItemCount(); ++row)
      texts.push_back(dlg->List(set).GetItemText(row, column));
    return texts;
  }
  void Select(CObsLinkerDlg::Set set, std::initializer_list<int> rows) {
    for (int row : rows) dlg->List(set).SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    dlg->OnTimer(CObsLinkerDlg::kTimerSelection);
  }
  bool Enabled(int id) { return dlg->GetDlgItem(id)->IsWindowEnabled(); }
  // Until the window is idle again (a run that never ends fails the test after two minutes).
  void WaitForIdle() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    platform::WaitUntil([&] { return dlg->Idle() || std::chrono::steady_clock::now() > end; });
    ASSERT_TRUE(dlg->Idle());
  }
  void Repositories() { varnu::test::WriteLinkRepositories(dir.path() / "a", dir.path() / "b"); }
};

TEST(ObsLinkerUiTest, TextsFitTheirControls) {
  ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(446);
}

TEST(ObsLinkerUiTest, StartIsRefusedInOrder) {
  const struct {
    const char* what;
    bool local, setA, setB;
    int storedThreads;
    const char* timeout;
    const char* box;
  } cases[] = {
      {"online service", false, true, true, 1, "30",
       "This features requires a local Find_Orb binary to be installed.\r\nGo to "
       "Settings->Find_Orb"},
      {"no Set A", true, false, true, 1, "30",
       "Please specify at least one search directory for Set A"},
      {"no Set B", true, true, false, 1, "30",
       "Please specify at least one search directory for Set B"},
      {"stored thread count 17", true, true, true, 17, "30",
       "Number of threads must be at least 1"},
      {"time-out 0", true, true, true, 4, "0", "Link timeout must be at least 1 second"},
      {"time-out not a number", true, true, true, 4, "soon",
       "Link timeout must be at least 1 second"},
  };
  for (const auto& c : cases) {
    LinkerWindow w;
    w.Repositories();
    if (c.local) varnu::test::InstallLinkingStandin(w.dir.path() / "fo");
    SaveObsLinkerSettings({c.storedThreads, 30});
    w.Open();
    if (c.setA) w.dlg->AddFolder(CObsLinkerDlg::kSetA, (w.dir.path() / "a").string());
    if (c.setB) w.dlg->AddFolder(CObsLinkerDlg::kSetB, (w.dir.path() / "b").string());
    w.dlg->SetDlgItemText(kTimeout, c.timeout);
    w.dlg->SendCommand(kStart);
    ASSERT_EQ(w.boxes.boxes().size(), 1u) << c.what;
    EXPECT_EQ(w.boxes.boxes()[0].text, c.box) << c.what;
    EXPECT_EQ(w.boxes.boxes()[0].caption, "Error") << c.what;
    EXPECT_TRUE(w.dlg->Idle()) << c.what;
    EXPECT_EQ(w.dlg->GetDlgItemText(kStart), "Start") << c.what;
    EXPECT_FALSE(fs::exists(GetFindOrbSandboxFolder(0))) << c.what;
  }
}

TEST(ObsLinkerUiTest, RowsMoveInOrderAndRenumber) {
  LinkerWindow w;
  w.Open();
  for (const char* f : {"/r/one", "/r/two", "/r/three", "/r/four"})
    w.dlg->AddFolder(CObsLinkerDlg::kSetA, f);
  w.dlg->AddFolder(CObsLinkerDlg::kSetB, "/r/b");
  EXPECT_FALSE(w.Enabled(kRemoveA));
  EXPECT_FALSE(w.Enabled(kMoveToB));
  w.Select(CObsLinkerDlg::kSetA, {1, 3});
  EXPECT_TRUE(w.Enabled(kRemoveA));
  EXPECT_TRUE(w.Enabled(kMoveToB));
  EXPECT_FALSE(w.Enabled(kMoveToA));
  w.dlg->SendCommand(kMoveToB);
  EXPECT_EQ(w.Column(CObsLinkerDlg::kSetA, 1), (Texts{"/r/one", "/r/three"}));
  EXPECT_EQ(w.Column(CObsLinkerDlg::kSetA, 0), (Texts{"1", "2"}));
  EXPECT_EQ(w.Column(CObsLinkerDlg::kSetB, 1), (Texts{"/r/b", "/r/two", "/r/four"}));
  EXPECT_EQ(w.Column(CObsLinkerDlg::kSetB, 0), (Texts{"1", "2", "3"}));
  w.Select(CObsLinkerDlg::kSetA, {0});
  w.dlg->SendCommand(kRemoveA);
  EXPECT_EQ(w.Column(CObsLinkerDlg::kSetA, 1), (Texts{"/r/three"}));
  EXPECT_EQ(w.Column(CObsLinkerDlg::kSetA, 0), (Texts{"1"}));
  // The Delete key in a list removes that list's selected rows.
  w.Select(CObsLinkerDlg::kSetB, {0, 2});
  platform::SendMessage(
      w.dlg->GetSafeHwnd(),
      platform::MakeMessage(
          MSG_LIST_DELETE_KEY, 0,
          static_cast<platform::LPARAM>(w.dlg->List(CObsLinkerDlg::kSetB).GetSafeHwnd().value)));
  EXPECT_EQ(w.Column(CObsLinkerDlg::kSetB, 1), (Texts{"/r/two"}));
  EXPECT_EQ(w.Column(CObsLinkerDlg::kSetB, 0), (Texts{"1"}));
  EXPECT_EQ(w.Column(CObsLinkerDlg::kSetA, 1), (Texts{"/r/three"}));
}

TEST(ObsLinkerUiTest, LinksTwoRepositoriesToTheirTruePartners) {
  LinkerWindow w;
  w.Repositories();
  varnu::test::InstallLinkingStandin(w.dir.path() / "fo");
  const std::vector<RepositoryEntry> repos = {{"linker_a", (w.dir.path() / "a").string()}};
  ASSERT_FALSE(SaveRepositories(DataFolderFile(kRepositoriesFile), repos));
  w.Open();
  const int pickers = varnu::test::AnswerModal<CObjectRepositoriesDlg>(
      *w.dlg, kAddRepositoryA, [](CObjectRepositoriesDlg& d) {
        d.List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        d.SendCommand(IDOK);
      });
  EXPECT_EQ(pickers, 1);
  w.dlg->AddFolder(CObsLinkerDlg::kSetB, (w.dir.path() / "b").string());
  EXPECT_EQ(w.Column(CObsLinkerDlg::kSetA, 2), (Texts{"3"}));
  EXPECT_EQ(w.Column(CObsLinkerDlg::kSetB, 2), (Texts{"4"}));
  std::ofstream(w.dir.path() / "b" / "late.txt") << "\n";
  w.dlg->SendCommand(1124);  // Refresh
  EXPECT_EQ(w.Column(CObsLinkerDlg::kSetB, 2), (Texts{"5"}));
  std::vector<RankedLink> handed;
  w.dlg->showResults = [&](std::vector<RankedLink> rows) {
    handed = rows;
    return rows;
  };
  w.dlg->SetDlgItemText(kTimeout, "40");
  w.dlg->Item<CComboBox>(kThreads)->SetCurSel(2);
  w.dlg->SendCommand(kStart);
  EXPECT_EQ(w.dlg->GetDlgItemText(kStart), "Abort");
  EXPECT_FALSE(w.Enabled(kAddRepositoryA));
  w.WaitForIdle();
  EXPECT_TRUE(w.boxes.boxes().empty()) << w.boxes.boxes()[0].text;

  EXPECT_EQ(w.dlg->Linker().TotalPairs(), 9u);
  ASSERT_EQ(handed.size(), 9u);
  for (const RankedLink& row : handed) {
    const char own = row.nameB.back();
    if (row.rank == 1) {
      EXPECT_EQ(row.nameA, "     LNKA00" + std::string(1, own)) << row.nameB;
      EXPECT_LT(row.median, 1.0) << row.nameB;
    } else {
      EXPECT_NE(row.nameA.back(), own) << row.nameB;
      EXPECT_GT(row.median, 10.0) << row.nameB;
    }
    EXPECT_GT(row.q, 1.0);
  }
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(fs::exists(GetFindOrbSandboxFolder(i) + "/merged_obs.txt")) << i;
  const ObsLinkerSettings stored = LoadObsLinkerSettings();
  EXPECT_EQ(stored.threadCount, 3);
  EXPECT_EQ(stored.timeoutSeconds, 40);
  EXPECT_EQ(w.dlg->GetDlgItemText(kStatus).rfind("Linking completed [00:", 0), 0u)
      << w.dlg->GetDlgItemText(kStatus);
  EXPECT_EQ(w.dlg->GetDlgItemText(kStart), "Start");
  EXPECT_TRUE(varnu::test::SaveWindowShot(*w.dlg->GetWidget(), "object_linker"));
}

TEST(ObsLinkerUiTest, AnAbortedRunKeepsThePairsEvaluatedSoFar) {
  LinkerWindow w;
  w.Repositories();
  const fs::path fo = w.dir.path() / "fo";
  varnu::test::InstallLinkingStandin(fo);
  const fs::path sandbox = GetFindOrbSandboxFolder(0);
  fs::create_directories(sandbox);
  std::ofstream(sandbox / "standin_hold") << "\n";
  w.Open();
  w.dlg->AddFolder(CObsLinkerDlg::kSetA, (w.dir.path() / "a").string());
  w.dlg->AddFolder(CObsLinkerDlg::kSetB, (w.dir.path() / "b").string());
  w.dlg->SendCommand(kStart);
  // The first pair's fit has begun: abort, then let it end.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  platform::WaitUntil([&] {
    return fs::exists(sandbox / "standin_held.txt") || std::chrono::steady_clock::now() > end;
  });
  ASSERT_TRUE(fs::exists(sandbox / "standin_held.txt"));
  w.dlg->SendCommand(kStart);
  fs::remove(sandbox / "standin_hold");
  w.WaitForIdle();
  EXPECT_EQ(w.dlg->Linker().TotalPairs(), 9u);
  ASSERT_EQ(w.dlg->ShownLinks().size(), 1u);
  EXPECT_FALSE(w.dlg->Linker().AbortRequested());
  EXPECT_EQ(w.dlg->GetDlgItemText(kStatus).rfind("Linking completed", 0), 0u);
}

TEST(ObsLinkerUiTest, AnAbortWhilePreparingEndsWithoutLinking) {
  LinkerWindow w;
  w.Repositories();
  const fs::path fo = w.dir.path() / "fo";
  varnu::test::InstallLinkingStandin(fo);
  // The version test of the first stage waits while the stand-in is held.
  std::ofstream(fo / "standin_hold") << "\n";
  w.Open();
  w.dlg->AddFolder(CObsLinkerDlg::kSetA, (w.dir.path() / "a").string());
  w.dlg->AddFolder(CObsLinkerDlg::kSetB, (w.dir.path() / "b").string());
  bool handed = false;
  w.dlg->showResults = [&](std::vector<RankedLink> rows) {
    handed = true;
    return rows;
  };
  w.dlg->SendCommand(kStart);
  EXPECT_TRUE(w.dlg->Busy());
  w.dlg->SendCommand(kStart);  // now "Abort"
  fs::remove(fo / "standin_hold");
  w.WaitForIdle();
  EXPECT_FALSE(handed);
  EXPECT_FALSE(fs::exists(GetFindOrbSandboxFolder(0)));
  EXPECT_FALSE(w.dlg->Linker().AbortRequested());
  EXPECT_EQ(w.dlg->GetDlgItemText(kStatus).rfind("Linking completed [", 0), 0u)
      << w.dlg->GetDlgItemText(kStatus);
  EXPECT_EQ(w.dlg->GetDlgItemText(kStart), "Start");
}

TEST(ObsLinkerUiTest, ClosingTheWindowDuringAFitEndsIt) {
  LinkerWindow w;
  w.Repositories();
  varnu::test::InstallLinkingStandin(w.dir.path() / "fo");
  const fs::path sandbox = GetFindOrbSandboxFolder(0);
  fs::create_directories(sandbox);
  std::ofstream(sandbox / "standin_hold") << "\n";
  w.Open();
  w.dlg->AddFolder(CObsLinkerDlg::kSetA, (w.dir.path() / "a").string());
  w.dlg->AddFolder(CObsLinkerDlg::kSetB, (w.dir.path() / "b").string());
  w.dlg->SetDlgItemText(kTimeout, "600");
  w.dlg->SendCommand(kStart);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  platform::WaitUntil([&] {
    return fs::exists(sandbox / "standin_held.txt") || std::chrono::steady_clock::now() > end;
  });
  ASSERT_TRUE(fs::exists(sandbox / "standin_held.txt"));
  w.dlg->DestroyWindow();
  w.dlg.reset();  // returns once the held fit is ended, long before its time-out
  EXPECT_TRUE(fs::exists(sandbox / "standin_hold"));
  EXPECT_FALSE(fs::exists(sandbox / "000_resids.txt"));
}

}  // namespace
