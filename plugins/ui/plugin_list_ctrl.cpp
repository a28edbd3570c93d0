/*
 * Builds the context menu from its template before the control is subclassed, opens it only over a
 * row and passes its commands on to the owner window. Sorting is left to compareRows; while that
 * is unset, all rows compare as equal.
 */
#include "plugins/ui/plugin_list_ctrl.h"

#include "platform/ui/menu.h"
#include "resources/resource_tables.h"

using namespace platform::ui;

CPluginListCtrl::CPluginListCtrl(int contextMenuId, std::initializer_list<int> commands)
    : contextMenuId_(contextMenuId) {
  for (int id : commands)
    AddCommandHandler(id, [this, id] {
      // Commands that come before SetOwnerWindow are dropped.
      if (owner_) owner_->SendCommand(id);
    });
}

CPluginListCtrl::~CPluginListCtrl() = default;

void CPluginListCtrl::PreSubclassWindow() {
  if (const auto* items = resources::FindMenuTemplate(contextMenuId_))
    contextMenu_ = CMenu::CreatePopupMenu(*items);
  RouteContextMenuRequests(*this);
  CMyListCtrlMFC::PreSubclassWindow();
}

CMenu* CPluginListCtrl::ContextMenu() const {
  return contextMenu_ ? contextMenu_->GetSubMenu(0) : nullptr;
}

void CPluginListCtrl::OnContextMenu(CWnd*, Point screen) {
  Point at;
  if (ContextMenuRowAt(*this, screen, at) < 0) return;
  if (CMenu* popup = ContextMenu()) popup->TrackPopupMenu(at, this);
}

// Searches from the top, so of several selected rows the uppermost counts.
int CPluginListCtrl::SelectedRow() const {
  for (int row = 0; row < GetItemCount(); ++row)
    if (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) return row;
  return -1;
}

int CPluginListCtrl::OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) {
  return compareRows ? compareRows(data1, data2, column) : 0;
}
