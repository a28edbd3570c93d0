#pragma once
// CMyRepoViewCtrl: the list of the repository view. Its context menu (461) opens on a row,
// "View" and "View Orbit" enabled with exactly one row selected, and passes them to the window.

#include <memory>
#include <vector>

#include "foundation/ui/my_list_ctrl.h"

namespace platform::ui {
class CMenu;
}

class CMyRepoViewCtrl : public CMyListCtrlMFC {
 public:
  CMyRepoViewCtrl();
  ~CMyRepoViewCtrl() override;

  void SetOwnerWindow(platform::ui::CWnd* owner) { owner_ = owner; }
  std::vector<int> SelectedRows() const;

  void PreSubclassWindow() override;
  void OnContextMenu(platform::ui::CWnd* window, platform::ui::Point screen) override;
  // The popup with its items enabled for the current selection.
  platform::ui::CMenu* ContextMenu() const;

 private:
  platform::ui::CWnd* owner_ = nullptr;
  std::unique_ptr<platform::ui::CMenu> contextMenu_;
};
