/*
 * Popup, selection and sorting for a list whose rows carry an index into items_, a span the
 * control does not own. ContextMenu asks SelectedRows before each showing, and the commands then
 * travel through this control's handlers to owner_.
 */
#include "orbits/ui/my_repo_view_ctrl.h"

#include "platform/ui/menu.h"
#include "resources/resource_tables.h"

using namespace platform::ui;

namespace {

constexpr int kContextMenuId = 461;
constexpr int kCommands[] = {33050, 33051};

}  // namespace

CMyRepoViewCtrl::CMyRepoViewCtrl() {
  for (int command : kCommands) {
    AddCommandHandler(command, [this, command] {
      if (owner_) owner_->SendCommand(command);
    });
  }
}

CMyRepoViewCtrl::~CMyRepoViewCtrl() = default;

void CMyRepoViewCtrl::PreSubclassWindow() {
  if (const auto* items = resources::FindMenuTemplate(kContextMenuId))
    contextMenu_ = CMenu::CreatePopupMenu(*items);
  RouteContextMenuRequests(*this);
  CMyListCtrlMFC::PreSubclassWindow();
}

CMenu* CMyRepoViewCtrl::ContextMenu() const {
  CMenu* popup = contextMenu_ ? contextMenu_->GetSubMenu(0) : nullptr;
  if (!popup) return nullptr;
  // Counted on each call, so the enabled state follows the selection: one row enables both
  // commands, none or three disable them.
  const bool one = SelectedRows().size() == 1;
  for (int command : kCommands) popup->EnableMenuItem(command, one);
  return popup;
}

void CMyRepoViewCtrl::OnContextMenu(CWnd*, Point screen) {
  Point at;
  if (ContextMenuRowAt(*this, screen, at) < 0) return;
  if (CMenu* popup = ContextMenu()) popup->TrackPopupMenu(at, this);
}

std::vector<int> CMyRepoViewCtrl::SelectedRows() const {
  std::vector<int> rows;
  for (int row = 0; row < GetItemCount(); ++row)
    if (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) rows.push_back(row);
  return rows;
}

int CMyRepoViewCtrl::OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) {
  const auto a = static_cast<std::size_t>(data1);
  const auto b = static_cast<std::size_t>(data2);
  // Row data and column are both checked before use: with 5 items, index 5 or a negative index
  // (huge once unsigned) gives 0, and so does a column past kLast, which keeps the enum cast in
  // range.
  if (a >= items_.size() || b >= items_.size() || column < 0 ||
      column > static_cast<int>(RepositoryItemColumn::kLast))
    return 0;
  return CompareRepositoryItems(items_[a], items_[b], static_cast<RepositoryItemColumn>(column));
}
