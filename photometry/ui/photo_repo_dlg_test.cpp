// The user's road through the photometry repository: sets saved from the Photometry Sets
// window's menu under names, saved again, renamed and deleted from the entry list's menu,
// reloaded, and a folder added.

#include "photometry/ui/photo_repo_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "photometry/pho_file.h"
#include "photometry/ui/photometry_dlg.h"
#include "tests/menu_choice.h"
#include "tests/modal_answer.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::ui;
using namespace varnu::test;

// Adds a set holding one measurement. The id is the count plus one, so the first set gets 1 and
// the second 2, and the caller's magnitude is what tells the sets' data apart.
void AddSet(PhotometrySession& session, const char* name, double mag) {
  auto set = std::make_unique<PhotoSet>(static_cast<std::int32_t>(session.sets.size() + 1));
  SetFieldText(set->metadata->objectName, name);
  PhotoEntry e;
  e.jd = 2460324.5;
  e.magMeasured = mag;
  set->Add(e);
  session.sets.push_back(std::move(set));
}

// Goes through the menu and the button as a user would. The result is the repository window after
// the press: null when the save succeeded and closed it, otherwise the window still open.
CPhotoRepoDlg* SaveAs(CPhotometryDlg& sets, const std::string& name) {
  ChooseMenuItem(sets, "&File", "&Save to Repository");
  CPhotoRepoDlg* repo = sets.Repository();
  EXPECT_NE(repo, nullptr);
  if (!repo) return nullptr;
  EXPECT_EQ(repo->GetDlgItemText(CPhotoRepoDlg::kAction), "Save");
  repo->SetDlgItemText(CPhotoRepoDlg::kEntryEdit, name);
  PressButton(*repo, "Save");
  return sets.Repository();
}

TEST(PhotoRepoDlgUiTest, TemplatesFit) {
  ScopedDataDir data;
  ExpectTemplateTextsFit(CPhotoRepoDlg::kTemplate);
  ExpectTemplateTextsFit(CRenamePhotoEntryDlg::kTemplate);
}

// One long run, because each step works on the files and entry numbers left by the steps before
// it.
TEST(PhotoRepoDlgUiTest, SaveRenameDeleteAndLoad) {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  CPhotometryDlg sets(nullptr);
  ASSERT_TRUE(sets.Create());
  AddSet(sets.Session(), "Eros", 11.0);
  AddSet(sets.Session(), "Eros", 11.2);
  sets.RefreshMeasurements();
  const fs::path root = data.path() / "photometry_repository";

  EXPECT_EQ(SaveAs(sets, "Eros January"), nullptr);  // saved: the window closed
  // Numbering in an empty repository starts at 300, and the next new name gets 301.
  EXPECT_TRUE(fs::exists(root / "300.pho"));
  EXPECT_EQ(SaveAs(sets, "Eros February"), nullptr);
  EXPECT_TRUE(fs::exists(root / "301.pho"));
  // The answer is set beforehand, because the question is raised and answered while the button
  // press is still running.
  boxes.AnswerWith(platform::IDNO);
  CPhotoRepoDlg* open = SaveAs(sets, "EROS JANUARY");
  ASSERT_NE(open, nullptr);  // No: nothing saved, the window stays
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "An entry with that name already exists; overwrite?");
  EXPECT_EQ(boxes.boxes()[0].caption, "Caution");
  boxes.AnswerWith(platform::IDYES);
  // The window kept its typed name, so the second press asks the same question again, this time
  // answered with Yes.
  PressButton(*open, "Save");
  EXPECT_EQ(sets.Repository(), nullptr);
  // 302 would be the next free number; its absence shows that the overwrite reused the matching
  // entry's number.
  EXPECT_FALSE(fs::exists(root / "302.pho"));
  EXPECT_EQ(ScanRepositoryFolder(root.string()).size(), 2u);

  // A file that is no entry stays out of the list.
  WriteFileBytes(root / "12.pho", ReadFileBytes(root / "300.pho"));
  WriteFileBytes(root / "notes.txt", {'x'});
  ChooseMenuItem(sets, "&File", "Load from Repository");
  CPhotoRepoDlg* repo = sets.Repository();
  ASSERT_NE(repo, nullptr);
  EXPECT_EQ(repo->GetDlgItemText(CPhotoRepoDlg::kAction), "Load");
  CMyPhotoRepoListCtrl& entries = repo->Entries();
  ASSERT_EQ(entries.GetItemCount(), 2);
  EXPECT_EQ(entries.GetItemText(0, 1), "300");
  // The match ignored letter case, but the overwrite stored the newly typed spelling.
  EXPECT_EQ(entries.GetItemText(0, 2), "EROS JANUARY");
  EXPECT_EQ(entries.GetItemText(1, 3), "2");
  EXPECT_TRUE(SaveWindowShot(*repo->GetWidget(), "photo_repository"));

  entries.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  // The menu is never popped up here, so its enabled state is brought up to date by hand.
  entries.UpdateContextMenu();
  ASSERT_TRUE(entries.ContextMenu()->IsMenuItemEnabled(CPhotoRepoDlg::kRename));
  boxes.clear();
  // Tries to give entry 301 the name of entry 300 in another case, which must be refused just as
  // in saving.
  EXPECT_EQ(AnswerModal<CRenamePhotoEntryDlg>(entries, CPhotoRepoDlg::kRename,
                                              [](CRenamePhotoEntryDlg& d) {
                                                d.SetDlgItemText(1324, "eros january");
                                                d.OnOK();
                                              }),
            1);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Another entry with that name already exists");
  AnswerModal<CRenamePhotoEntryDlg>(entries, CPhotoRepoDlg::kRename, [](CRenamePhotoEntryDlg& d) {
    d.SetDlgItemText(1324, "Eros night 2");
    d.OnOK();
  });
  ASSERT_EQ(entries.GetItemCount(), 2);
  EXPECT_EQ(entries.GetItemText(1, 2), "Eros night 2");
  // Index 0 is entry 300, the neighbour of the renamed one; it still reads as two sets.
  EXPECT_EQ(ScanRepositoryFolder(root.string())[0].setCount, 2);

  // Load the renamed entry: its two sets join the window's two.
  for (int row = 0; row < 2; ++row)
    entries.SetItemState(row, entries.GetItemText(row, 2) == "Eros night 2" ? LVIS_SELECTED : 0,
                         LVIS_SELECTED);
  // No wait for the selection timer is needed, since loading reads the selected rows itself.
  PressButton(*repo, "Load");
  EXPECT_EQ(sets.Repository(), nullptr);
  // Two sets in the window plus two from the entry make four, so the load appended.
  EXPECT_EQ(sets.List().GetItemCount(), 4);
  // The loaded entry's number becomes the session's open file.
  EXPECT_EQ(sets.Session().openFile.id, 301);

  // Delete it, then a folder: one with a slash is refused.
  ChooseMenuItem(sets, "&File", "Load from Repository");
  repo = sets.Repository();
  ASSERT_NE(repo, nullptr);
  repo->Entries().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  boxes.clear();
  // Deleting marks the selected entries itself, so this too needs no wait.
  repo->Entries().SendCommand(CPhotoRepoDlg::kDelete);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text,
            "Are you sure you wish to delete the selected photometry datasets?");
  EXPECT_EQ(repo->Entries().GetItemCount(), 1);
  EXPECT_FALSE(fs::exists(root / "301.pho"));
  // This file was never listed as an entry, so the deletion leaves it in place.
  EXPECT_TRUE(fs::exists(root / "12.pho"));
  boxes.clear();
  repo->SetDlgItemText(CPhotoRepoDlg::kFolderEdit, "a/b");
  PressButton(*repo, "Add Folder");
  ASSERT_EQ(boxes.boxes().size(), 1u);
  // Only the first sentence, 33 characters, is compared; any text after it is left open.
  EXPECT_EQ(boxes.boxes()[0].text.substr(0, 33), "Invalid character in folder name.");
  repo->SetDlgItemText(CPhotoRepoDlg::kFolderEdit, "Comets 2024");
  PressButton(*repo, "Add Folder");
  // The main folder and the new one; the refused name added no row.
  ASSERT_EQ(repo->Folders().GetItemCount(), 2);
  EXPECT_EQ(repo->Folders().GetItemText(1, 1), "Comets 2024");
  repo->Folders().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  // The folder changes in a timer handler, so the event loop has to run before the new folder can
  // be seen.
  EXPECT_TRUE(QTest::qWaitFor([&] { return repo->CurrentFolder() == "Comets 2024"; }));
  EXPECT_EQ(repo->Entries().GetItemCount(), 0);
  repo->SetDlgItemText(CPhotoRepoDlg::kEntryEdit, "nothing here");
  boxes.clear();
  // The new folder has no entries and so no selection, which sends the load down the path that
  // looks up the typed name.
  PressButton(*repo, "Load");
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "No entry with that name could be found.");
  PressButton(*repo, "Cancel");
  EXPECT_EQ(sets.Repository(), nullptr);
}

// An entry that ends early gives its whole sets with a warning and stays out of the window's
// open file, so nothing writes it again.
TEST(PhotoRepoDlgUiTest, AnEntryThatEndsEarlyIsNotTheOpenFile) {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  CPhotometryDlg sets(nullptr);
  ASSERT_TRUE(sets.Create());
  PhotometrySession night;
  AddSet(night, "Eros", 11.0);
  AddSet(night, "Eros", 11.2);
  const std::string folder = RepositoryFolderPath(kRepositoryMainFolder);
  fs::create_directories(folder);
  const std::string entry = RepositoryEntryPath(folder, 300);
  ASSERT_EQ(SavePhoFile(entry, night.sets, night.objectData, "Eros January"), std::nullopt);
  std::vector<unsigned char> bytes = ReadFileBytes(entry);
  // The set count is a 32-bit integer at byte 4. Raising it from 2 to 3 without adding data makes
  // the reader run out after two whole sets.
  Put<std::int32_t>(bytes, 4, 3);  // the header promises a third set
  WriteFileBytes(entry, bytes);

  ChooseMenuItem(sets, "&File", "Load from Repository");
  CPhotoRepoDlg* repo = sets.Repository();
  ASSERT_NE(repo, nullptr);
  ASSERT_EQ(repo->Entries().GetItemCount(), 1);
  repo->Entries().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  PressButton(*repo, "Load");
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "File ended after 2 of 3 sets");
  EXPECT_EQ(sets.List().GetItemCount(), 2);
  EXPECT_FALSE(sets.Session().openFile.isOpen);
  EXPECT_EQ(ReadFileBytes(entry), bytes);
}

}  // namespace
