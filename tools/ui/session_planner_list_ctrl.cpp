/*
 * Connects the planner list to its owner through two callbacks: rowOf turns item data into rows
 * for sorting, and generateIodReport runs when the menu command arrives.
 */
#include "tools/ui/session_planner_list_ctrl.h"

#include "platform/ui/menu.h"
#include "resources/resource_tables.h"
#include "tools/planner_filter.h"

namespace {
constexpr int kContextMenuId = 818;
}  // namespace

CMySessionPlannerListCtrl::CMySessionPlannerListCtrl() {
  // The callback is tested when the command runs, so it may be assigned after construction.
  AddCommandHandler(kGenerateIodReport, [this] {
    if (generateIodReport) generateIodReport();
  });
}

// Defined here because unique_ptr needs the complete CMenu, which the header only forward
// declares.
CMySessionPlannerListCtrl::~CMySessionPlannerListCtrl() = default;

void CMySessionPlannerListCtrl::PreSubclassWindow() {
  // Without a template contextMenu_ stays null and OnContextMenu shows nothing.
  if (const auto* items = resources::FindMenuTemplate(kContextMenuId))
    contextMenu_ = platform::ui::CMenu::CreatePopupMenu(*items);
  RouteContextMenuRequests(*this);
  CMyListCtrlMFC::PreSubclassWindow();
}

void CMySessionPlannerListCtrl::OnContextMenu(platform::ui::CWnd*, platform::ui::Point screen) {
  platform::ui::Point at;
  if (ContextMenuRowAt(*this, screen, at) < 0) return;
  if (platform::ui::CMenu* popup = contextMenu_ ? contextMenu_->GetSubMenu(0) : nullptr)
    popup->TrackPopupMenu(at, this);
}

int CMySessionPlannerListCtrl::OnCompareItems(std::intptr_t data1, std::intptr_t data2,
                                              int column) {
  const PlannerRow* a = rowOf ? rowOf(data1) : nullptr;
  const PlannerRow* b = rowOf ? rowOf(data2) : nullptr;
  if (!a || !b) return 0;
  return ComparePlannerRows(*a, *b, column);
}
