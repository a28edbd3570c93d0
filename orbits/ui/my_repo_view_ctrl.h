#pragma once
// CMyRepoViewCtrl: the list of the repository view. Its context menu (461) opens on a row,
// "View" and "View Orbit" enabled with exactly one row selected, and passes them to the window.
// A row's data is its index in the window's items; a header click sorts by that column.

#include <memory>
#include <span>
#include <vector>

#include "foundation/ui/my_list_ctrl.h"
#include "orbits/repository_items.h"

namespace platform::ui {
class CMenu;
}

class CMyRepoViewCtrl : public CMyListCtrlMFC {
 public:
  CMyRepoViewCtrl();
  ~CMyRepoViewCtrl() override;

  void SetOwnerWindow(platform::ui::CWnd* owner) { owner_ = owner; }
  std::vector<int> SelectedRows() const;
  // The items the rows point into; they outlive the rows.
  void SetItems(std::span<const RepositoryItem> items) { items_ = items; }
  int OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) override;

  void PreSubclassWindow() override;
  void OnContextMenu(platform::ui::CWnd* window, platform::ui::Point screen) override;
  // The popup with its items enabled for the current selection.
  platform::ui::CMenu* ContextMenu() const;

 private:
  platform::ui::CWnd* owner_ = nullptr;
  std::span<const RepositoryItem> items_;
  std::unique_ptr<platform::ui::CMenu> contextMenu_;
};
