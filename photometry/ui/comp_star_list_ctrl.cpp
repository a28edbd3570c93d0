/*
 * Builds the menu once, when the list is subclassed, and reuses it for each request. An unknown
 * menu id leaves menu_ null, which, like a request off the rows, opens nothing.
 */
#include "photometry/ui/comp_star_list_ctrl.h"

#include "platform/ui/menu.h"
#include "resources/resource_tables.h"

using namespace platform::ui;

CCompStarMenuListCtrl::CCompStarMenuListCtrl(int menuId) : menuId_(menuId) {}

CCompStarMenuListCtrl::~CCompStarMenuListCtrl() = default;

void CCompStarMenuListCtrl::PreSubclassWindow() {
  if (const auto* items = resources::FindMenuTemplate(menuId_))
    menu_ = CMenu::CreatePopupMenu(*items);
  RouteContextMenuRequests(*this);
  CMyListCtrlMFC::PreSubclassWindow();
}

void CCompStarMenuListCtrl::OnContextMenu(CWnd*, Point screen) {
  Point at;
  if (ContextMenuRowAt(*this, screen, at) < 0 || !menu_) return;
  if (CMenu* popup = menu_->GetSubMenu(0)) popup->TrackPopupMenu(at, GetParent());
}
