#include "orbits/ui/object_repositories_dlg.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>
#include <fstream>
#include <memory>

#include "orbits/ui/add_repo_dlg.h"
#include "platform/ui/controls.h"
#include "tests/modal_answer.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::ui;
using varnu::test::MessageBoxRecorder;
using varnu::test::Put;
using varnu::test::PutText;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;
using Texts = std::vector<std::string>;

constexpr int kNew = 1241, kRemoveSelected = 1050, kOpen = 1491, kOk = 1002;
constexpr int kDeleteContents = 33067;

void Touch(const fs::path& path) {
  std::ofstream(path) << "x";
}

std::vector<unsigned char> ConfFile(std::int32_t count, const std::vector<RepositoryEntry>& list) {
  std::vector<unsigned char> bytes(8 + list.size() * 4352, 0);
  Put<std::int32_t>(bytes, 0, 0x1ffff);
  Put<std::int32_t>(bytes, 4, count);
  for (std::size_t i = 0; i < list.size(); ++i) {
    PutText(bytes, 8 + i * 4352, list[i].name);
    PutText(bytes, 8 + i * 4352 + 256, list[i].path);
  }
  return bytes;
}

struct RepositoriesWindow {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  std::unique_ptr<CObjectRepositoriesDlg> dlg;

  void Open() {
    dlg = std::make_unique<CObjectRepositoriesDlg>(nullptr);
    EXPECT_TRUE(dlg->Create());
    dlg->ShowWindow(SW_SHOW);
  }
  ~RepositoriesWindow() {
    if (dlg && dlg->IsWindow()) dlg->DestroyWindow();
  }
  void WriteConf(std::int32_t count, const std::vector<RepositoryEntry>& list) {
    WriteFileBytes(data.path() / "repositories_conf.dat", ConfFile(count, list));
  }
  Texts Column(int column) const {
    Texts texts;
    for (int row = 0; row < dlg->List().GetItemCount(); ++row)
      texts.push_back(dlg->List().GetItemText(row, column));
    return texts;
  }
  void Select(int row) {
    dlg->List().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    dlg->OnTimer(CObjectRepositoriesDlg::kTimerSelection);
  }
  bool Enabled(int id) { return dlg->GetDlgItem(id)->IsWindowEnabled(); }
};

const Texts kDefaultNames = {"mpc_neocp_pccp", "mpc_recently_confirmed", "archived", "recent",
                             "interesting"};

TEST(ObjectRepositoriesUiTest, TextsFitTheirControls) {
  ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(450);
  varnu::test::ExpectTemplateTextsFit(452);
}

TEST(ObjectRepositoriesUiTest, MissingOrOversizedFileShowsTheDefaults) {
  for (bool oversized : {false, true}) {
    RepositoriesWindow w;
    if (oversized) w.WriteConf(50001, {{"mine", "/x"}});
    w.Open();
    EXPECT_EQ(w.Column(1), kDefaultNames) << oversized;
    EXPECT_EQ(w.Column(0), (Texts{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(w.Column(2)[2], w.data.str() + "/repo_archived");
  }
}

TEST(ObjectRepositoriesUiTest, CountsTxtFilesAndEnablesButtonsWithASelection) {
  RepositoriesWindow w;
  const fs::path folder = w.data.path() / "mine";
  fs::create_directories(folder / "c.txt");
  Touch(folder / "a.txt");
  Touch(folder / "b.TXT");
  Touch(folder / "notes.doc");
  w.WriteConf(1, {{"mine", folder.string()}});
  w.Open();
  EXPECT_EQ(w.Column(3), (Texts{"2"}));
  for (int id : {kOk, kRemoveSelected, kOpen}) EXPECT_FALSE(w.Enabled(id)) << id;
  w.Select(0);
  for (int id : {kOk, kRemoveSelected, kOpen}) EXPECT_TRUE(w.Enabled(id)) << id;
  QCoreApplication::processEvents();
  varnu::test::SaveWindowShot(*w.dlg->GetWidget(), "object_repositories");
}

TEST(ObjectRepositoriesUiTest, NewRepositoryWithATakenNameIsRefused) {
  RepositoriesWindow w;
  w.Open();
  auto answer = [](const char* name) {
    return [name](CAddRepoDlg& add) {
      add.SetDlgItemText(1324, name);
      add.SendCommand(1002);
    };
  };
  EXPECT_EQ(varnu::test::AnswerModal<CAddRepoDlg>(*w.dlg, kNew, answer("archived")), 1);
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_EQ(w.boxes.boxes()[0].text, "A repository with that name already exists");
  EXPECT_EQ(w.Column(1).size(), 5u);

  EXPECT_EQ(varnu::test::AnswerModal<CAddRepoDlg>(*w.dlg, kNew, answer("comets")), 1);
  EXPECT_EQ(w.Column(1).back(), "comets");
  EXPECT_EQ(w.Column(2).back(), w.data.str() + "/repo_comets");
  std::vector<RepositoryEntry> saved;
  ASSERT_TRUE(LoadRepositories((w.data.path() / "repositories_conf.dat").string(), saved));
  EXPECT_EQ(saved.back().name, "comets");
}

TEST(ObjectRepositoriesUiTest, RemoveAsksAndTakesEveryEntryOfTheName) {
  RepositoriesWindow w;
  w.WriteConf(3, {{"twins", "/a"}, {"other", "/b"}, {"twins", "/c"}});
  w.Open();
  w.Select(0);
  w.boxes.AnswerWith(platform::IDNO);
  w.dlg->SendCommand(kRemoveSelected);
  EXPECT_EQ(w.Column(1).size(), 3u);
  w.boxes.AnswerWith(platform::IDYES);
  w.dlg->SendCommand(kRemoveSelected);
  EXPECT_EQ(w.Column(1), (Texts{"other"}));
  EXPECT_EQ(w.boxes.boxes().back().caption, "Warning");
}

TEST(ObjectRepositoriesUiTest, DeleteContentsAsksAndRemovesOnlyTxtFiles) {
  RepositoriesWindow w;
  const fs::path folder = w.data.path() / "mine";
  fs::create_directories(folder / "sub");
  Touch(folder / "a.txt");
  Touch(folder / "notes.doc");
  Touch(folder / "sub" / "c.txt");
  w.WriteConf(1, {{"mine", folder.string()}});
  w.Open();
  w.Select(0);
  w.boxes.AnswerWith(platform::IDNO);
  w.dlg->SendCommand(kDeleteContents);
  EXPECT_TRUE(fs::exists(folder / "a.txt"));
  w.boxes.AnswerWith(platform::IDYES);
  w.dlg->SendCommand(kDeleteContents);
  EXPECT_EQ(w.boxes.boxes().size(), 2u);
  EXPECT_FALSE(fs::exists(folder / "a.txt"));
  EXPECT_TRUE(fs::exists(folder / "notes.doc"));
  EXPECT_TRUE(fs::exists(folder / "sub" / "c.txt"));
  EXPECT_EQ(w.Column(3), (Texts{"0"}));
}

TEST(ObjectRepositoriesUiTest, OkInChooseModeReturnsTheSelectedEntries) {
  RepositoriesWindow w;
  w.Open();
  w.dlg->SetPickerMode(CObjectRepositoriesDlg::kChooseRepositories);
  EXPECT_EQ(w.dlg->GetDlgItemText(kOk), "Select");
  w.Select(2);
  w.Select(4);
  w.dlg->SendCommand(kOk);
  ASSERT_EQ(w.dlg->Selection().size(), 2u);
  EXPECT_EQ(w.dlg->Selection()[0].name, "archived");
  EXPECT_EQ(w.dlg->Selection()[1].name, "interesting");
}

}  // namespace
