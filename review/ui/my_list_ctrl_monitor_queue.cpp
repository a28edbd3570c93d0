#include "review/ui/my_list_ctrl_monitor_queue.h"

#include "platform/ui/menu.h"
#include "resources/resource_tables.h"

using namespace platform::ui;

namespace {

constexpr int kContextMenuId = 793;
constexpr int kRemoveCommand = 33916;

}  // namespace

CMyListCtrlMonitorQueue::CMyListCtrlMonitorQueue() {
  AddCommandHandler(kRemoveCommand, [this] {
    if (owner_) owner_->SendCommand(kRemoveCommand);
  });
}

CMyListCtrlMonitorQueue::~CMyListCtrlMonitorQueue() = default;

void CMyListCtrlMonitorQueue::PreSubclassWindow() {
  if (const auto* items = resources::FindMenuTemplate(kContextMenuId))
    contextMenu_ = CMenu::CreatePopupMenu(*items);
  RouteContextMenuRequests(*this);
  CMyListCtrlMFC::PreSubclassWindow();
}

CMenu* CMyListCtrlMonitorQueue::ContextMenu() const {
  return contextMenu_ ? contextMenu_->GetSubMenu(0) : nullptr;
}

void CMyListCtrlMonitorQueue::OnContextMenu(CWnd*, Point screen) {
  Point at;
  if (ContextMenuRowAt(*this, screen, at) < 0) return;
  if (CMenu* popup = ContextMenu()) popup->TrackPopupMenu(at, this);
}

std::vector<int> CMyListCtrlMonitorQueue::SelectedRows() const {
  std::vector<int> rows;
  for (int row = 0; row < GetItemCount(); ++row)
    if (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) rows.push_back(row);
  return rows;
}
