#pragma once
// CRepositoryViewDlg: "Items in Repository" (template 457), the observation files of one
// repository with their counts, arcs and dates; browses them or returns the chosen one.

#include <functional>
#include <string>
#include <vector>

#include "foundation/ui/resizing_dialog.h"
#include "orbits/repository_items.h"
#include "orbits/ui/my_repo_view_ctrl.h"

class CRepositoryViewDlg : public CResizingDialog {
 public:
  static constexpr int kTemplate = 457;
  static constexpr int kTimerSelection = 39;
  enum ViewMode { kBrowse = 0, kSelectFile = 1 };

  explicit CRepositoryViewDlg(platform::ui::CWnd* parent);
  ~CRepositoryViewDlg() override;

  void SetViewMode(int mode) { mode_ = mode; }
  void SetFolder(std::string folder) { folder_ = std::move(folder); }
  const std::string& ChosenPath() const { return chosenPath_; }

  // Shows a file's text in the observation text form, then with computeOrbit fits it.
  std::function<void(const std::string& path, bool computeOrbit)> viewFile;

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnTimer(int id) override;
  void OnOK() override;

  CMyRepoViewCtrl& List() { return list_; }
  const std::vector<RepositoryItem>& Items() const { return items_; }
  void FillItems();

 private:
  void OnDoubleClick();
  void ViewSelected(bool computeOrbit);
  void UpdateOk();

  CMyRepoViewCtrl list_;
  std::vector<RepositoryItem> items_;
  std::string folder_;
  std::string chosenPath_;
  int mode_ = kBrowse;
};
