#pragma once
// CMyLinkListCtrl: the list of the link results window. Its context menu (456) opens on a row
// and passes its commands to the window; the three view commands need exactly one selected
// row. A row's data is its LinkResultRow; a header click sorts by that column.

#include <memory>
#include <vector>

#include "foundation/ui/my_list_ctrl.h"

namespace platform::ui {
class CMenu;
}

class CMyLinkListCtrl : public CMyListCtrlMFC {
 public:
  CMyLinkListCtrl();
  ~CMyLinkListCtrl() override;

  void SetOwnerWindow(platform::ui::CWnd* owner) { owner_ = owner; }
  std::vector<int> SelectedRows() const;
  int OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) override;

  void PreSubclassWindow() override;
  void OnContextMenu(platform::ui::CWnd* window, platform::ui::Point screen) override;
  // The popup with its items enabled for the current selection.
  platform::ui::CMenu* ContextMenu() const;

 private:
  platform::ui::CWnd* owner_ = nullptr;
  std::unique_ptr<platform::ui::CMenu> contextMenu_;
};
