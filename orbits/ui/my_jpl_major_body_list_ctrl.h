#pragma once
// CMyJPLMajorBodyListCtrl: the list of the major-body window. Its context menu (662) opens on
// a row and passes "Apply Target ID" to the window; a header click sorts by the column.

#include <memory>
#include <span>

#include "foundation/ui/my_list_ctrl.h"
#include "orbits/horizons_lists.h"

namespace platform::ui {
class CMenu;
}

class CMyJPLMajorBodyListCtrl : public CMyListCtrlMFC {
 public:
  static constexpr int kApplyTargetId = 33556;

  CMyJPLMajorBodyListCtrl();
  ~CMyJPLMajorBodyListCtrl() override;

  void SetOwnerWindow(platform::ui::CWnd* owner) { owner_ = owner; }
  // The entries the rows' data index; they outlive the rows.
  void SetEntries(std::span<const MajorBodyEntry> entries) { entries_ = entries; }
  int OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) override;

  void PreSubclassWindow() override;
  void OnContextMenu(platform::ui::CWnd* window, platform::ui::Point screen) override;
  platform::ui::CMenu* ContextMenu() const;

 private:
  platform::ui::CWnd* owner_ = nullptr;
  std::span<const MajorBodyEntry> entries_;
  std::unique_ptr<platform::ui::CMenu> contextMenu_;
};
