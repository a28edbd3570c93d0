#pragma once
// CSatEntryListCtrl: a list whose rows point at SatEntry records of their window. It loads its
// context menu when subclassed, opens it on a row and sorts by its comparison of two entries.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/ui/my_list_ctrl.h"
#include "satellites/sat_entry.h"
#include "satellites/sat_list_rows.h"

namespace platform::ui {
class CMenu;
}

class CSatEntryListCtrl : public CMyListCtrlMFC {
 public:
  using Comparison = int (*)(const SatEntry&, const SatEntry&, int column);

  CSatEntryListCtrl(int contextMenuId, Comparison compare);
  ~CSatEntryListCtrl() override;

  void InsertColumns(std::span<const SatListColumn> columns);
  // A row at the end with the texts of its columns, pointing at the entry.
  int AppendRow(std::span<const std::string> texts, SatEntry& entry);
  SatEntry* EntryAt(int row) const;
  // The entries of the selected rows, top to bottom.
  std::vector<SatEntry*> SelectedEntries() const;

  int OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) override;
  void PreSubclassWindow() override;
  void OnContextMenu(platform::ui::CWnd* window, platform::ui::Point screen) override;
  // The first popup of the context menu, null when none was loaded.
  platform::ui::CMenu* ContextMenu() const;

 private:
  int contextMenuId_;
  Comparison compare_;
  std::unique_ptr<platform::ui::CMenu> contextMenu_;
};
