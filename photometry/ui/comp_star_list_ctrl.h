#pragma once
// The list of the comparison-star windows: its context menu (the first popup of a menu
// resource) opens over a row, or at the selection mark's row for the menu key, and sends its
// commands to the window that owns the list.

#include <memory>

#include "foundation/ui/my_list_ctrl.h"

namespace platform::ui {
class CMenu;
}

class CCompStarMenuListCtrl : public CMyListCtrlMFC {
 public:
  explicit CCompStarMenuListCtrl(int menuId);
  ~CCompStarMenuListCtrl() override;
  void PreSubclassWindow() override;
  void OnContextMenu(platform::ui::CWnd* window, platform::ui::Point screen) override;

 private:
  int menuId_;
  std::unique_ptr<platform::ui::CMenu> menu_;
};
