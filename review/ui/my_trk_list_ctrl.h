#pragma once
// CMyTrkListCtrl: the navigator's track list. Each row carries its TrackRecord; the cell texts
// are copies made when the row was added. Sorting keeps the selected track selected, and the
// last column and direction are applied again after every refresh.

#include <memory>
#include <optional>

#include "foundation/ui/my_list_ctrl.h"
#include "review/track_list_rows.h"

class CTrackNavigatorDlg;
namespace platform::ui {
class CMenu;
}

class CMyTrkListCtrl : public CMyListCtrlMFC {
 public:
  CMyTrkListCtrl();
  ~CMyTrkListCtrl() override;

  void SetNavigator(CTrackNavigatorDlg* navigator) { navigator_ = navigator; }
  void InsertColumns();
  // Appends a row at the end.
  void AddRow(const review::TrackRowTexts& texts, TrackRecord& track);
  // The track of a row, or null.
  TrackRecord* TrackAt(int row) const;
  // The row of a track, -1 when it has none.
  int RowOf(const TrackRecord* track) const;
  // Sorts again by the last column clicked; a list never sorted keeps its order.
  void ReapplySort();

  int OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) override;
  void Sort(int column, bool ascending) override;
  platform::ui::COLORREF OnGetCellTextColor(int row, int column) override;
  platform::ui::COLORREF OnGetCellBkColor(int row, int column) override;
  void PreSubclassWindow() override;
  void OnContextMenu(platform::ui::CWnd* window, platform::ui::Point screen) override;
  // The context menu (277) as it opens: Verify Track waits for its window.
  platform::ui::CMenu* PrepareContextMenu();

 private:
  std::optional<review::CellColours> ColoursAt(int row, int column) const;

  CTrackNavigatorDlg* navigator_ = nullptr;
  std::unique_ptr<platform::ui::CMenu> contextMenu_;
};
