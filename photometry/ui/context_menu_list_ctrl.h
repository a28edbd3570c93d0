#pragma once
// A list whose context menu, the first popup of a menu template, opens on a row (or beside the
// row with the selection mark when asked for from the keyboard) and sends its commands to the
// list's window.

#include <memory>
#include <span>
#include <vector>

#include "foundation/ui/my_list_ctrl.h"

namespace platform::ui {
class CMenu;
}

class CContextMenuListCtrl : public CMyListCtrlMFC {
 public:
  CContextMenuListCtrl(int menuId, std::span<const int> commands);
  ~CContextMenuListCtrl() override;
  void PreSubclassWindow() override;
  void OnContextMenu(platform::ui::CWnd* window, platform::ui::Point screen) override;
  platform::ui::CMenu* ContextMenu() const;
  // Greys what cannot run now; called before the menu opens.
  virtual void UpdateContextMenu() {}

 protected:
  void SetCommandTarget(platform::ui::CWnd* target) { target_ = target; }

 private:
  int menuId_;
  platform::ui::CWnd* target_ = nullptr;
  std::unique_ptr<platform::ui::CMenu> contextMenu_;
};
