/*
 * Builds a row menu from a template and relays its commands to a target window. The constructor
 * fixes the relayed ids, PreSubclassWindow creates the menu, and each request updates the items
 * just before the popup opens.
 */
#include "photometry/ui/context_menu_list_ctrl.h"

#include "platform/ui/menu.h"
#include "resources/resource_tables.h"

using namespace platform::ui;

CContextMenuListCtrl::CContextMenuListCtrl(int menuId, std::span<const int> commands)
    : menuId_(menuId) {
  for (int id : commands)
    AddCommandHandler(id, [this, id] {
      // With no target set, the command is dropped.
      if (target_) target_->SendCommand(id);
    });
}

CContextMenuListCtrl::~CContextMenuListCtrl() = default;

void CContextMenuListCtrl::PreSubclassWindow() {
  if (const auto* items = resources::FindMenuTemplate(menuId_))
    contextMenu_ = CMenu::CreatePopupMenu(*items);
  RouteContextMenuRequests(*this);
  CMyListCtrlMFC::PreSubclassWindow();
}

CMenu* CContextMenuListCtrl::ContextMenu() const {
  // Null when the template was not found; no popup opens then.
  return contextMenu_ ? contextMenu_->GetSubMenu(0) : nullptr;
}

void CContextMenuListCtrl::OnContextMenu(CWnd*, Point screen) {
  Point at;
  if (ContextMenuRowAt(*this, screen, at) < 0) return;
  UpdateContextMenu();
  if (CMenu* popup = ContextMenu()) popup->TrackPopupMenu(at, this);
}
