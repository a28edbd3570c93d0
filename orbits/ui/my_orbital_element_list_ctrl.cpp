/*
 * Right-click handling and selection lookup for a list that carries out no command itself: what is
 * picked in the popup is sent on to owner_, or dropped while owner_ is null.
 */
#include "orbits/ui/my_orbital_element_list_ctrl.h"

#include "platform/ui/menu.h"
#include "resources/resource_tables.h"

using namespace platform::ui;

namespace {

constexpr int kContextMenuId = 305;
constexpr int kCommands[] = {33309};

}  // namespace

CMyOrbitalElementListCtrl::CMyOrbitalElementListCtrl() {
  for (int command : kCommands) {
    AddCommandHandler(command, [this, command] {
      if (owner_) owner_->SendCommand(command);
    });
  }
}

CMyOrbitalElementListCtrl::~CMyOrbitalElementListCtrl() = default;

void CMyOrbitalElementListCtrl::PreSubclassWindow() {
  // Without the template contextMenu_ stays null, and a right click then shows nothing.
  if (const auto* items = resources::FindMenuTemplate(kContextMenuId))
    contextMenu_ = CMenu::CreatePopupMenu(*items);
  RouteContextMenuRequests(*this);
  CMyListCtrlMFC::PreSubclassWindow();
}

CMenu* CMyOrbitalElementListCtrl::ContextMenu() const {
  return contextMenu_ ? contextMenu_->GetSubMenu(0) : nullptr;
}

void CMyOrbitalElementListCtrl::OnContextMenu(CWnd*, Point screen) {
  Point at;
  if (ContextMenuRowAt(*this, screen, at) < 0) return;
  if (CMenu* popup = ContextMenu()) popup->TrackPopupMenu(at, this);
}

// Row numbers come in ascending order and hold until the list is sorted or refilled.
std::vector<int> CMyOrbitalElementListCtrl::SelectedRows() const {
  std::vector<int> rows;
  for (int row = 0; row < GetItemCount(); ++row)
    if (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) rows.push_back(row);
  return rows;
}
