/*
 * Right-click handling for a list that leaves its commands to owner_: the constructor registers a
 * forwarder for each id in kCommands, so a new menu item needs its id there.
 */
#include "orbits/ui/my_repo_dir_ctrl.h"

#include "platform/ui/menu.h"
#include "resources/resource_tables.h"

using namespace platform::ui;

namespace {

constexpr int kContextMenuId = 465;
constexpr int kCommands[] = {33065, 33066, 33067};

}  // namespace

CMyRepoDirCtrl::CMyRepoDirCtrl() {
  for (int command : kCommands) {
    AddCommandHandler(command, [this, command] {
      if (owner_) owner_->SendCommand(command);
    });
  }
}

CMyRepoDirCtrl::~CMyRepoDirCtrl() = default;

void CMyRepoDirCtrl::PreSubclassWindow() {
  if (const auto* items = resources::FindMenuTemplate(kContextMenuId))
    contextMenu_ = CMenu::CreatePopupMenu(*items);
  RouteContextMenuRequests(*this);
  CMyListCtrlMFC::PreSubclassWindow();
}

CMenu* CMyRepoDirCtrl::ContextMenu() const {
  return contextMenu_ ? contextMenu_->GetSubMenu(0) : nullptr;
}

void CMyRepoDirCtrl::OnContextMenu(CWnd*, Point screen) {
  Point at;
  // A negative result means there is no row to act on, and no menu opens; otherwise the popup
  // appears at the point filled in here.
  if (ContextMenuRowAt(*this, screen, at) < 0) return;
  if (CMenu* popup = ContextMenu()) popup->TrackPopupMenu(at, this);
}

// Empty when nothing is selected; the result is a snapshot that does not follow later selection
// changes.
std::vector<int> CMyRepoDirCtrl::SelectedRows() const {
  std::vector<int> rows;
  for (int row = 0; row < GetItemCount(); ++row)
    if (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) rows.push_back(row);
  return rows;
}
