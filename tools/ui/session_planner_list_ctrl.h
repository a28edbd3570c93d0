#pragma once
// CMySessionPlannerListCtrl: the planner's row list, sorted by its header through the rows
// its items point at.

#include <functional>

#include "foundation/ui/my_list_ctrl.h"
#include "tools/planner_rows.h"

class CMySessionPlannerListCtrl : public CMyListCtrlMFC {
 public:
  // The row of an item's data; null for none.
  std::function<const PlannerRow*(std::intptr_t data)> rowOf;

  int OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) override;
};
