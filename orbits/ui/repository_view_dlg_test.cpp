#include "orbits/ui/repository_view_dlg.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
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

}  // namespace
