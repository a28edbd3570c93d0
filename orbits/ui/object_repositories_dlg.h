#pragma once
// CObjectRepositoriesDlg: the "Object Repositories" window (template 450, menu 462). It keeps
// the list of repositories in repositories_conf.dat and serves as a picker of repositories or
// of one file in a repository.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ui/resizing_dialog.h"
#include "orbits/object_repositories.h"
#include "orbits/ui/my_repo_dir_ctrl.h"

class NeocpBatch;

class CObjectRepositoriesDlg : public CResizingDialog {
 public:
  static constexpr int kTemplate = 450;
  static constexpr int kTimerSelection = 38;
  enum PickerMode { kChooseRepositories = 0, kChooseFile = 1, kBrowse = 2 };

  explicit CObjectRepositoriesDlg(platform::ui::CWnd* parent);
  ~CObjectRepositoriesDlg() override;

  void SetPickerMode(int mode);
  int PickerMode() const { return pickerMode_; }

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnTimer(int id) override;
  void OnOK() override;

  // Runs the repository view on a folder (view mode 1 selects a file); the chosen file or
  // nothing. Unset: the repository view runs modally.
  std::function<std::optional<std::string>(const std::string& folder, int viewMode)> openView;
  // Opens the orbital elements window on a data-folder file of a kind.
  std::function<void(const std::string& path, int kind)> openElements;
  // Passed to the repository view: shows a file in the observation text form.
  std::function<void(const std::string& path, bool computeOrbit)> viewFile;
  // Opens or raises the observation text form: the NEOCP jobs it hosts (none: no form).
  std::function<NeocpBatch*()> neocpJobs;

  const std::vector<RepositoryEntry>& Entries() const { return entries_; }
  const std::vector<RepositoryEntry>& Selection() const { return selection_; }
  const std::string& ChosenFile() const { return chosenFile_; }
  CMyRepoDirCtrl& List() { return list_; }

  void FillList();

 private:
  void RegisterCommands();
  std::string ConfFile() const;
  void Save();
  std::vector<std::string> SelectedNames() const;
  void RemoveNamed(const std::vector<std::string>& names);
  void OnNew();
  void OnRemoveSelected();
  void OnRestoreDefault();
  void OnRefresh();
  void OnOpenInExplorer();
  void OnDeleteContents();
  void OnDownloadNeocp();
  void OnUpdateNeocpElements();
  void UpdateButtons();
  std::optional<std::string> RunView(const std::string& folder, int viewMode);

  CMyRepoDirCtrl list_;
  std::vector<RepositoryEntry> entries_;
  std::vector<RepositoryEntry> selection_;
  std::string chosenFile_;
  int pickerMode_ = kChooseRepositories;
};
