#pragma once
// CMyRepoDirCtrl: the list of the object repositories window. Its context menu (465) opens
// on a row and passes its commands to the window.

#include <memory>
#include <vector>

#include "foundation/ui/my_list_ctrl.h"

namespace platform::ui {
class CMenu;
}

class CMyRepoDirCtrl : public CMyListCtrlMFC {
 public:
  CMyRepoDirCtrl();
  ~CMyRepoDirCtrl() override;

  void SetOwnerWindow(platform::ui::CWnd* owner) { owner_ = owner; }
  std::vector<int> SelectedRows() const;

  void PreSubclassWindow() override;
  void OnContextMenu(platform::ui::CWnd* window, platform::ui::Point screen) override;
  platform::ui::CMenu* ContextMenu() const;

 private:
  platform::ui::CWnd* owner_ = nullptr;
  std::unique_ptr<platform::ui::CMenu> contextMenu_;
};
