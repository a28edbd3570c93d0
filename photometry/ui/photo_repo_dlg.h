#pragma once
// CPhotoRepoDlg: the "Photometry Repository" window (template 484, menu 486). It lists the
// repository's folders and the entries of the chosen one, and loads the selected entries into
// the Photometry Sets window or saves that window's sets as a named entry; its entry list's
// context menu (487) renames and deletes entries.

#include <string>
#include <vector>

#include "foundation/ui/base_dialog.h"
#include "foundation/ui/my_list_ctrl.h"
#include "photometry/photo_repository.h"
#include "photometry/ui/context_menu_list_ctrl.h"
#include "platform/ui/dialog.h"

class CPhotometryDlg;

class CMyPhotoRepoListCtrl : public CContextMenuListCtrl {
 public:
  CMyPhotoRepoListCtrl();
  void SetOwnerWindow(platform::ui::CWnd* owner) { SetCommandTarget(owner); }
  int OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) override;
  void UpdateContextMenu() override;
};

// The modal "Rename Entry" question (template 488).
class CRenamePhotoEntryDlg : public platform::ui::CDialog {
 public:
  static constexpr int kTemplate = 488;
  CRenamePhotoEntryDlg(std::string name, platform::ui::CWnd* parent);
  bool OnInitDialog() override;
  void OnOK() override;
  std::string name;
};

class CPhotoRepoDlg : public CBaseDialog {
 public:
  static constexpr int kTemplate = 484;
  static constexpr int kFolderList = 1544, kEntryList = 1515, kFolderEdit = 1325, kEntryEdit = 1324,
                       kAction = 1516, kCurrentFolder = 1180;
  static constexpr int kOpenFolder = 33870, kRename = 33871, kDelete = 33872;
  enum class Mode { kLoad = 0, kSave = 1 };

  explicit CPhotoRepoDlg(CPhotometryDlg& owner);
  void SetMode(Mode mode, bool addToExisting);

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnTimer(int id) override;
  void OnCancel() override;

  CMyListCtrlMFC& Folders() { return folders_; }
  CMyPhotoRepoListCtrl& Entries() { return entryList_; }
  const std::string& CurrentFolder() const { return folder_; }
  void RefreshFolders();
  void RefreshEntries();

 private:
  void OnFolderSelected();
  void OnEntriesSelected();
  void OnAction();
  void LoadSelected();
  void LoadByName();
  void Save();
  void Rename();
  void Delete();
  void AddFolder();
  void OpenFolder(bool askWhenMissing);
  void Close();
  bool Error(const std::string& text);
  std::vector<int> SelectedRows() const;

  CPhotometryDlg& owner_;
  Mode mode_ = Mode::kLoad;
  bool addToExisting_ = false;
  std::string folder_{kRepositoryMainFolder};
  std::vector<std::string> folderNames_;
  std::vector<RepoEntry> entries_;
  CMyListCtrlMFC folders_;
  CMyPhotoRepoListCtrl entryList_;
};
