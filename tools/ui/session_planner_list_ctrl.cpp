#include "tools/ui/session_planner_list_ctrl.h"

#include "tools/planner_filter.h"

int CMySessionPlannerListCtrl::OnCompareItems(std::intptr_t data1, std::intptr_t data2,
                                              int column) {
  const PlannerRow* a = rowOf ? rowOf(data1) : nullptr;
  const PlannerRow* b = rowOf ? rowOf(data2) : nullptr;
  if (!a || !b) return 0;
  return ComparePlannerRows(*a, *b, column);
}
