/*
 * Sorting and right-click handling for a list whose rows carry a pointer to a LinkResultRow.
 * Commands picked in the popup reach this control first and are sent on to owner_ by the handlers
 * set up in the constructor. The selection decides which items are enabled, and it is read afresh
 * each time ContextMenu is called.
 */
#include "orbits/ui/my_link_list_ctrl.h"

#include "orbits/link_results.h"
#include "platform/ui/menu.h"
#include "resources/resource_tables.h"

using namespace platform::ui;

namespace {

constexpr int kContextMenuId = 456;
constexpr int kViewCommands[] = {33040, 33041, 33042};
constexpr int kOtherCommands[] = {33047, 33061};

}  // namespace

CMyLinkListCtrl::CMyLinkListCtrl() {
  const auto forward = [this](int command) {
    // The command is captured by value because the loop variable is gone when the handler runs;
    // owner_ is read at that moment, so it may be set after construction.
    AddCommandHandler(command, [this, command] {
      if (owner_) owner_->SendCommand(command);
    });
  };
  for (int command : kViewCommands) forward(command);
  for (int command : kOtherCommands) forward(command);
}

CMyLinkListCtrl::~CMyLinkListCtrl() = default;

void CMyLinkListCtrl::PreSubclassWindow() {
  if (const auto* items = resources::FindMenuTemplate(kContextMenuId))
    contextMenu_ = CMenu::CreatePopupMenu(*items);
  RouteContextMenuRequests(*this);
  CMyListCtrlMFC::PreSubclassWindow();
}

CMenu* CMyLinkListCtrl::ContextMenu() const {
  CMenu* popup = contextMenu_ ? contextMenu_->GetSubMenu(0) : nullptr;
  if (!popup) return nullptr;
  // Two selected rows or none grey out 33040 to 33042; the other commands stay enabled.
  const bool one = SelectedRows().size() == 1;
  for (int command : kViewCommands) popup->EnableMenuItem(command, one);
  for (int command : kOtherCommands) popup->EnableMenuItem(command, true);
  return popup;
}

void CMyLinkListCtrl::OnContextMenu(CWnd*, Point screen) {
  Point at;
  if (ContextMenuRowAt(*this, screen, at) < 0) return;
  if (CMenu* popup = ContextMenu()) popup->TrackPopupMenu(at, this);
}

std::vector<int> CMyLinkListCtrl::SelectedRows() const {
  std::vector<int> rows;
  for (int row = 0; row < GetItemCount(); ++row)
    if (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) rows.push_back(row);
  return rows;
}

int CMyLinkListCtrl::OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) {
  const auto* a = reinterpret_cast<const LinkResultRow*>(data1);
  const auto* b = reinterpret_cast<const LinkResultRow*>(data2);
  // A row whose data is 0 compares equal to any other. The LinkResultRow objects have to outlive
  // the rows that point to them.
  if (!a || !b) return 0;
  return CompareLinkRows(*a, *b, column);
}
