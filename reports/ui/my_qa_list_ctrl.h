#pragma once
// CMyQAListCtrl: the residual list of the quality analysis. A row's data is its index in the
// window's residual records; a header click sorts by that column. Its context menu (310) opens
// on a row and passes "Delete these observations" and "Delete all observations from track" to
// the window.

#include <memory>
#include <span>

#include "foundation/ui/my_list_ctrl.h"
#include "reports/qa_residuals.h"

namespace platform::ui {
class CMenu;
}

class CMyQAListCtrl : public CMyListCtrlMFC {
 public:
  static constexpr int kDeleteRows = 32927;
  static constexpr int kDeleteTrack = 32926;

  CMyQAListCtrl();
  ~CMyQAListCtrl() override;

  void SetOwnerWindow(platform::ui::CWnd* owner) { owner_ = owner; }
  // The records the rows point into; they outlive the rows.
  void SetRows(std::span<const QaResidual> rows) { rows_ = rows; }
  int OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) override;

  void PreSubclassWindow() override;
  void OnContextMenu(platform::ui::CWnd* window, platform::ui::Point screen) override;
  // The popup with the track item naming the first selected row's TrkID.
  platform::ui::CMenu* ContextMenu() const;

 private:
  platform::ui::CWnd* owner_ = nullptr;
  std::span<const QaResidual> rows_;
  std::unique_ptr<platform::ui::CMenu> contextMenu_;
};
