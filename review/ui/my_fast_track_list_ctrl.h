#pragma once
// CMyFastTrackListCtrl: the list of the Fast Tracker Results window. Each row carries the
// address of its FastTrackRecord, which the main dialog's list owns; the context menu (826)
// opens on a row.

#include <memory>

#include "foundation/ui/my_list_ctrl.h"
#include "review/fast_track_rows.h"

class CFastTrackerResultsDlg;
namespace platform::ui {
class CMenu;
}

class CMyFastTrackListCtrl : public CMyListCtrlMFC {
 public:
  CMyFastTrackListCtrl();
  ~CMyFastTrackListCtrl() override;

  void SetOwnerWindow(CFastTrackerResultsDlg* owner) { owner_ = owner; }
  void InsertColumns();
  void AddRow(const review::FastTrackRowTexts& texts, FastTrackRecord& track);
  // The record of a row, or null.
  FastTrackRecord* TrackAt(int row) const;

  int OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) override;
  platform::ui::COLORREF OnGetCellTextColor(int row, int column) override;
  platform::ui::COLORREF OnGetCellBkColor(int row, int column) override;
  void PreSubclassWindow() override;
  void OnContextMenu(platform::ui::CWnd* window, platform::ui::Point screen) override;
  // The context menu as it opens, its commands enabled as far as they are built.
  platform::ui::CMenu* PrepareContextMenu();

 private:
  std::optional<std::uint32_t> ConfidenceBackground(int row, int column) const;

  CFastTrackerResultsDlg* owner_ = nullptr;
  std::unique_ptr<platform::ui::CMenu> contextMenu_;
};
