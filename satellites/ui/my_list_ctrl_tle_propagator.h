#pragma once
// CMyListCtrlTLEPropagator: the TLE propagator's list. Each row carries the index of its
// record in the window's store; the context menu (806) opens on a row and its commands go to
// the window.

#include <memory>

#include "foundation/ui/my_list_ctrl.h"

namespace platform::ui {
class CMenu;
}

class CMyListCtrlTLEPropagator : public CMyListCtrlMFC {
 public:
  CMyListCtrlTLEPropagator();
  ~CMyListCtrlTLEPropagator() override;

  void SetOwnerWindow(platform::ui::CWnd* owner) { owner_ = owner; }
  void InsertColumns();
  // Each column at least its given width and wide enough for its heading and every cell.
  void FitColumns();
  // The rows whose selected state is set, in list order.
  std::vector<int> SelectedRows() const;

  void PreSubclassWindow() override;
  void OnContextMenu(platform::ui::CWnd* window, platform::ui::Point screen) override;
  platform::ui::CMenu* ContextMenu() const;

 private:
  platform::ui::CWnd* owner_ = nullptr;
  std::unique_ptr<platform::ui::CMenu> contextMenu_;
};
