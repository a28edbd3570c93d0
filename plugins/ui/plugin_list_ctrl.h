#pragma once
// The list of the plug-in windows: its context menu opens on a row, and its commands go to the
// window that owns it.

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/ui/my_list_ctrl.h"

namespace platform::ui {
class CMenu;
}

class CPluginListCtrl : public CMyListCtrlMFC {
 public:
  CPluginListCtrl(int contextMenuId, std::initializer_list<int> commands);
  ~CPluginListCtrl() override;
  void SetOwnerWindow(platform::ui::CWnd* owner) { owner_ = owner; }
  int SelectedRow() const;

  void PreSubclassWindow() override;
  void OnContextMenu(platform::ui::CWnd* window, platform::ui::Point screen) override;
  platform::ui::CMenu* ContextMenu() const;
  // A header click sorts the rows by the records their data index, compared by this.
  std::function<int(std::intptr_t, std::intptr_t, int)> compareRows;
  int OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) override;

 private:
  int contextMenuId_;
  platform::ui::CWnd* owner_ = nullptr;
  std::unique_ptr<platform::ui::CMenu> contextMenu_;
};
