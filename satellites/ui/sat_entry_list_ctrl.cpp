#include "satellites/ui/sat_entry_list_ctrl.h"

#include "platform/ui/menu.h"
#include "resources/resource_tables.h"

using namespace platform::ui;

CSatEntryListCtrl::CSatEntryListCtrl(int contextMenuId, Comparison compare)
    : contextMenuId_(contextMenuId), compare_(compare) {}

CSatEntryListCtrl::~CSatEntryListCtrl() = default;

void CSatEntryListCtrl::InsertColumns(std::span<const SatListColumn> columns) {
  for (std::size_t c = 0; c < columns.size(); ++c)
    InsertColumn(static_cast<int>(c), columns[c].heading, columns[c].width);
}

int CSatEntryListCtrl::AppendRow(std::span<const std::string> texts, SatEntry& entry) {
  const int row = InsertItem(GetItemCount(), texts.empty() ? std::string() : texts[0]);
  SetItemData(row, reinterpret_cast<std::intptr_t>(&entry));
  for (std::size_t c = 1; c < texts.size(); ++c) SetItemText(row, static_cast<int>(c), texts[c]);
  return row;
}

SatEntry* CSatEntryListCtrl::EntryAt(int row) const {
  if (row < 0 || row >= GetItemCount()) return nullptr;
  return reinterpret_cast<SatEntry*>(GetItemData(row));
}

std::vector<SatEntry*> CSatEntryListCtrl::SelectedEntries() const {
  std::vector<SatEntry*> selected;
  for (int row = 0; row < GetItemCount(); ++row)
    if (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)
      if (SatEntry* entry = EntryAt(row)) selected.push_back(entry);
  return selected;
}

int CSatEntryListCtrl::OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) {
  const auto* a = reinterpret_cast<const SatEntry*>(data1);
  const auto* b = reinterpret_cast<const SatEntry*>(data2);
  if (!a || !b) return 0;
  return compare_(*a, *b, column);
}

void CSatEntryListCtrl::PreSubclassWindow() {
  if (const auto* items = resources::FindMenuTemplate(contextMenuId_))
    contextMenu_ = CMenu::CreatePopupMenu(*items);
  RouteContextMenuRequests(*this);
  CMyListCtrlMFC::PreSubclassWindow();
}

CMenu* CSatEntryListCtrl::ContextMenu() const {
  return contextMenu_ ? contextMenu_->GetSubMenu(0) : nullptr;
}

void CSatEntryListCtrl::OnContextMenu(CWnd*, Point screen) {
  Point at;
  if (ContextMenuRowAt(*this, screen, at) < 0) return;
  if (CMenu* popup = ContextMenu()) popup->TrackPopupMenu(at, this);
}
