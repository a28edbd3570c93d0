/*
 * Sorting and right-click handling for a list whose rows carry an index into entries_, a span
 * owned elsewhere. PreSubclassWindow loads the popup, OnContextMenu shows it, and the chosen
 * command comes back to this control, whose handler sends it on to owner_.
 */
#include "orbits/ui/my_jpl_major_body_list_ctrl.h"

#include "platform/ui/menu.h"
#include "resources/resource_tables.h"

using namespace platform::ui;

namespace {

constexpr int kContextMenuId = 662;

// Needs only operator<; Order(3, 7) gives -1, Order(7, 3) gives 1 and equal values give 0.
template <class T>
int Order(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

CMyJPLMajorBodyListCtrl::CMyJPLMajorBodyListCtrl() {
  AddCommandHandler(kApplyTargetId, [this] {
    if (owner_) owner_->SendCommand(kApplyTargetId);
  });
}

CMyJPLMajorBodyListCtrl::~CMyJPLMajorBodyListCtrl() = default;

void CMyJPLMajorBodyListCtrl::PreSubclassWindow() {
  if (const auto* items = resources::FindMenuTemplate(kContextMenuId))
    contextMenu_ = CMenu::CreatePopupMenu(*items);
  RouteContextMenuRequests(*this);
  CMyListCtrlMFC::PreSubclassWindow();
}

// Null when no template was found; otherwise the popup still belongs to contextMenu_.
CMenu* CMyJPLMajorBodyListCtrl::ContextMenu() const {
  return contextMenu_ ? contextMenu_->GetSubMenu(0) : nullptr;
}

void CMyJPLMajorBodyListCtrl::OnContextMenu(CWnd*, Point screen) {
  Point at;
  if (ContextMenuRowAt(*this, screen, at) < 0) return;
  if (CMenu* popup = ContextMenu()) popup->TrackPopupMenu(at, this);
}

int CMyJPLMajorBodyListCtrl::OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) {
  const auto a = static_cast<std::size_t>(data1), b = static_cast<std::size_t>(data2);
  // A negative index turns into a huge unsigned one, so this single check covers both ends; rows
  // out of range compare as equal.
  if (a >= entries_.size() || b >= entries_.size()) return 0;
  const MajorBodyEntry& x = entries_[a];
  const MajorBodyEntry& y = entries_[b];
  switch (column) {
    case 0:
      return Order(x.row, y.row);
    case 1:
      return Order(x.numericId, y.numericId);
    case 2:
      return Order(x.name, y.name);
    case 3:
      return Order(x.alias, y.alias);
    default:
      return 0;
  }
}
