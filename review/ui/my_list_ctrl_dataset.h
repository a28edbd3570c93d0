#pragma once
// CMyListCtrlDataset: the dataset navigator's list (control 1544). Each row's item data is its
// DatasetEntry; the Status cell is coloured by status; the context menu (popup "DATASET" of
// menu 706) opens on a row and its commands go to the navigator.

#include <memory>
#include <span>
#include <vector>

#include "foundation/ui/my_list_ctrl.h"

namespace platform::ui {
class CMenu;
}

namespace review {
struct DatasetEntry;
}

class CMyListCtrlDataset : public CMyListCtrlMFC {
 public:
  CMyListCtrlDataset();
  ~CMyListCtrlDataset() override;

  void SetOwnerWindow(platform::ui::CWnd* owner) { owner_ = owner; }
  void InsertColumns();
  // Rows in entry order with their texts; the entries record their rows.
  void Fill(std::span<const std::unique_ptr<review::DatasetEntry>> entries);
  review::DatasetEntry* EntryOfRow(int row) const;
  int RowOfEntry(const review::DatasetEntry* entry) const;
  std::vector<int> SelectedRows() const;

  void PreSubclassWindow() override;
  void OnContextMenu(platform::ui::CWnd* window, platform::ui::Point screen) override;
  platform::ui::CMenu* ContextMenu() const;
  platform::ui::COLORREF OnGetCellTextColor(int row, int column) override;
  platform::ui::COLORREF OnGetCellBkColor(int row, int column) override;
  int OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) override;

 private:
  platform::ui::CWnd* owner_ = nullptr;
  std::unique_ptr<platform::ui::CMenu> contextMenu_;
};
