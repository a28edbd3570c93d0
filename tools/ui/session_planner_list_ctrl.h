#pragma once
// CMySessionPlannerListCtrl: the planner's row list, sorted by its header through the rows
// its items point at.

#include <functional>
#include <memory>

#include "foundation/ui/my_list_ctrl.h"
#include "tools/planner_rows.h"

namespace platform::ui {
class CMenu;
}

class CMySessionPlannerListCtrl : public CMyListCtrlMFC {
 public:
  static constexpr int kGenerateIodReport = 33954;

  CMySessionPlannerListCtrl();
  ~CMySessionPlannerListCtrl() override;

  // The row of an item's data; null for none.
  std::function<const PlannerRow*(std::intptr_t data)> rowOf;
  // "Generate IOD Report" of the pop-up menu over an item.
  std::function<void()> generateIodReport;

  int OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) override;
  void PreSubclassWindow() override;
  void OnContextMenu(platform::ui::CWnd* window, platform::ui::Point screen) override;

 private:
  std::unique_ptr<platform::ui::CMenu> contextMenu_;
};
