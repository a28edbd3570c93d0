#include "orbits/ui/repository_view_dlg.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <memory>

#include "orbits/ui/object_repositories_dlg.h"
#include "platform/ui/controls.h"
#include "platform/ui/menu.h"
#include "tests/modal_answer.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::ui;
using varnu::test::ScopedDataDir;
using Texts = std::vector<std::string>;

constexpr int kOk = 1002, kCancel = 1041, kView = 33051, kViewOrbit = 33050;

std::string Mpc80(const std::string& date) {
  std::string line = "     K20A00B  C" + date + " 01 02 03.46 -00 00 00.5 ";
  line.resize(65, ' ');
  return line + "18.5 R      X05\r\n";
}

struct ViewWindow {
  ScopedDataDir data;
  fs::path folder = data.path() / "repo_mine";
  std::unique_ptr<CRepositoryViewDlg> dlg;
  std::vector<std::pair<std::string, bool>> viewed;

  ViewWindow() {
    fs::create_directories(folder);
    std::ofstream(folder / "single.txt") << Mpc80("2024 01 14.75000");
    std::ofstream(folder / "notes.txt") << "nothing to read\r\n";
  }
  void Open(int mode) {
    dlg = std::make_unique<CRepositoryViewDlg>(nullptr);
    dlg->SetFolder(folder.string());
    dlg->SetViewMode(mode);
    dlg->viewFile = [this](const std::string& path, bool orbit) {
      viewed.push_back({path, orbit});
    };
    EXPECT_TRUE(dlg->Create());
    dlg->ShowWindow(SW_SHOW);
  }
  ~ViewWindow() {
    if (dlg && dlg->IsWindow()) dlg->DestroyWindow();
  }
  int RowOf(const std::string& name) {
    for (int row = 0; row < dlg->List().GetItemCount(); ++row)
      if (dlg->List().GetItemText(row, 1) == (folder / name).string()) return row;
    return -1;
  }
  Texts Row(int row) {
    Texts texts;
    for (int column = 2; column < 6; ++column)
      texts.push_back(dlg->List().GetItemText(row, column));
    return texts;
  }
  void Select(int row) {
    dlg->List().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    dlg->OnTimer(CRepositoryViewDlg::kTimerSelection);
  }
  bool Enabled(int id) { return dlg->GetDlgItem(id)->IsWindowEnabled(); }
};

TEST(RepositoryViewUiTest, TextsFitTheirControls) {
  ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(457);
}

TEST(RepositoryViewUiTest, OneObservationShowsDashesAndOtherFilesNone) {
  ViewWindow w;
  w.Open(CRepositoryViewDlg::kBrowse);
  ASSERT_EQ(w.dlg->List().GetItemCount(), 2);
  EXPECT_EQ(w.Row(w.RowOf("single.txt")), (Texts{"1", "---", "---", "---"}));
  EXPECT_EQ(w.Row(w.RowOf("notes.txt")), (Texts{"0", "---", "---", "---"}));
  EXPECT_EQ(w.dlg->GetDlgItemText(kOk), "Return");
  EXPECT_TRUE(w.Enabled(kOk));
  EXPECT_FALSE(w.dlg->GetDlgItem(kCancel)->IsWindowVisible());
  QCoreApplication::processEvents();
  varnu::test::SaveWindowShot(*w.dlg->GetWidget(), "repository_view");
}

TEST(RepositoryViewUiTest, SelectModeNeedsARowAndReturnsItsPath) {
  ViewWindow w;
  w.Open(CRepositoryViewDlg::kSelectFile);
  EXPECT_EQ(w.dlg->GetDlgItemText(kOk), "Select");
  EXPECT_FALSE(w.Enabled(kOk));
  w.Select(w.RowOf("single.txt"));
  EXPECT_TRUE(w.Enabled(kOk));
  w.dlg->SendCommand(kOk);
  EXPECT_EQ(w.dlg->ChosenPath(), (w.folder / "single.txt").string());
}

TEST(RepositoryViewUiTest, ViewAndViewOrbitNeedExactlyOneRow) {
  ViewWindow w;
  w.Open(CRepositoryViewDlg::kBrowse);
  CMenu* menu = w.dlg->List().ContextMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->IsMenuItemEnabled(kView));
  w.Select(w.RowOf("single.txt"));
  menu = w.dlg->List().ContextMenu();
  EXPECT_TRUE(menu->IsMenuItemEnabled(kView));
  EXPECT_TRUE(menu->IsMenuItemEnabled(kViewOrbit));
  w.dlg->List().SendCommand(kViewOrbit);
  ASSERT_EQ(w.viewed.size(), 1u);
  EXPECT_EQ(w.viewed[0].first, (w.folder / "single.txt").string());
  EXPECT_TRUE(w.viewed[0].second);
  w.Select(w.RowOf("notes.txt"));
  EXPECT_FALSE(w.dlg->List().ContextMenu()->IsMenuItemEnabled(kView));
}

TEST(RepositoryViewUiTest, RepositoriesWindowPicksAFileThroughTheView) {
  ViewWindow w;
  varnu::test::MessageBoxRecorder boxes;
  CObjectRepositoriesDlg repos(nullptr);
  repos.SetPickerMode(CObjectRepositoriesDlg::kChooseFile);
  ASSERT_TRUE(repos.Create());
  EXPECT_EQ(repos.GetDlgItemText(kOk), "Open...");
  std::vector<RepositoryEntry> conf = {{"mine", w.folder.string()}};
  ASSERT_FALSE(SaveRepositories((w.data.path() / "repositories_conf.dat").string(), conf));
  repos.SendCommand(1124);
  repos.List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  const int opened =
      varnu::test::AnswerModal<CRepositoryViewDlg>(repos, kOk, [&](CRepositoryViewDlg& view) {
        EXPECT_EQ(view.GetDlgItemText(kOk), "Select");
        view.List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        view.SendCommand(kOk);
      });
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(fs::path(repos.ChosenFile()).parent_path(), w.folder);
  repos.DestroyWindow();
}

// Rows keep the folder's order until a header is clicked; a click sorts by that column, a
// second click on it reverses the order.
TEST(RepositoryViewUiTest, AHeaderClickSortsByItsColumn) {
  ScopedDataDir data;
  const fs::path folder = data.path() / "repo_sorted";
  fs::create_directories(folder);
  std::ofstream(folder / "b.txt") << Mpc80("2024 01 14.75000") << Mpc80("2024 01 20.75000");
  std::ofstream(folder / "a.txt") << Mpc80("2023 05 01.00000") << Mpc80("2023 05 02.00000")
                                  << Mpc80("2024 02 01.00000");
  std::ofstream(folder / "C.txt") << Mpc80("2024 03 01.00000");
  Texts listed;
  for (const auto& entry : fs::directory_iterator(folder))
    listed.push_back(entry.path().filename().string());

  CRepositoryViewDlg dlg(nullptr);
  dlg.SetFolder(folder.string());
  ASSERT_TRUE(dlg.Create());
  auto names = [&] {
    Texts texts;
    for (int row = 0; row < dlg.List().GetItemCount(); ++row)
      texts.push_back(fs::path(dlg.List().GetItemText(row, 1)).filename().string());
    return texts;
  };
  EXPECT_EQ(names(), listed);
  auto* tree = qobject_cast<QTreeWidget*>(dlg.List().GetWidget());
  ASSERT_NE(tree, nullptr);

  struct Case {
    int column;
    Texts ascending;
  };
  const Case cases[] = {
      {1, {"C.txt", "a.txt", "b.txt"}},  // bytes: capitals first
      {2, {"C.txt", "b.txt", "a.txt"}},  // count
      {3, {"C.txt", "b.txt", "a.txt"}},  // arc
      {4, {"a.txt", "b.txt", "C.txt"}},  // first observation
      {5, {"b.txt", "a.txt", "C.txt"}},  // last observation
      {0, listed},                       // reading order
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    Q_EMIT tree->header()->sectionClicked(c.column);
    EXPECT_EQ(names(), c.ascending);
    Q_EMIT tree->header()->sectionClicked(c.column);
    EXPECT_EQ(names(), Texts(c.ascending.rbegin(), c.ascending.rend()));
  }
  dlg.DestroyWindow();
}

}  // namespace
