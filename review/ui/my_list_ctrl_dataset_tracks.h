#pragma once
// CMyListCtrlDatasetTracks: the track list of the Track Viewer (control 1056). It keeps copies
// of the rows it shows; the context menu (705, "TRACK_POPUP") opens on a row, and the key A
// released without Alt runs "Add Observations".

#include <memory>
#include <vector>

#include "foundation/ui/my_list_ctrl.h"
#include "review/dataset_entry.h"

class CTrackViewerDlg;
namespace platform::ui {
class CMenu;
}

class CMyListCtrlDatasetTracks : public CMyListCtrlMFC {
 public:
  CMyListCtrlDatasetTracks();
  ~CMyListCtrlDatasetTracks() override;

  void SetOwnerWindow(CTrackViewerDlg* owner) { owner_ = owner; }
  void InsertColumns();
  void Fill(std::vector<review::DatasetTrackRow> rows);
  // The row's track, or null.
  const review::DatasetTrackRow* RowAt(int row) const;
  // The first selected row; -1 when none.
  int FirstSelected() const;

  int OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) override;
  platform::ui::COLORREF OnGetCellTextColor(int row, int column) override;
  platform::ui::COLORREF OnGetCellBkColor(int row, int column) override;
  void PreSubclassWindow() override;
  void OnContextMenu(platform::ui::CWnd* window, platform::ui::Point screen) override;
  void OnKeyUp(int key, int repeat, unsigned flags) override;
  platform::ui::CMenu* ContextMenu() const;

 private:
  const review::DatasetTrackRow* RowOfData(std::intptr_t data) const;

  CTrackViewerDlg* owner_ = nullptr;
  std::vector<review::DatasetTrackRow> rows_;
  std::unique_ptr<platform::ui::CMenu> contextMenu_;
};
