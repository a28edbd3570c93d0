#include "review/ui/my_list_ctrl_dataset.h"

#include "platform/ui/menu.h"
#include "resources/resource_tables.h"
#include "review/dataset_entry.h"
#include "review/dataset_list_rows.h"

using namespace platform::ui;
using review::DatasetEntry;

namespace {

constexpr int kContextMenuId = 706;
constexpr int kContextCommands[] = {33708, 33709, 33922, 33923};

struct Column {
  const char* title;
  int width;
};
constexpr Column kColumns[review::kDatasetColumnCount] = {
    {"No", 40},   {"Path", 80},   {"Date", 80},  {"Status", 70}, {"ProcTime", 70},
    {"FWHM", 50}, {"LimMag", 50}, {"Known", 50}, {"Unknown", 65}};

const DatasetEntry* Entry(std::intptr_t data) {
  return reinterpret_cast<const DatasetEntry*>(data);
}

}  // namespace

CMyListCtrlDataset::CMyListCtrlDataset() {
  for (int id : kContextCommands)
    AddCommandHandler(id, [this, id] {
      if (owner_) owner_->SendCommand(id);
    });
}

CMyListCtrlDataset::~CMyListCtrlDataset() = default;

void CMyListCtrlDataset::PreSubclassWindow() {
  if (const auto* items = resources::FindMenuTemplate(kContextMenuId))
    contextMenu_ = CMenu::CreatePopupMenu(*items);
  RouteContextMenuRequests(*this);
  CMyListCtrlMFC::PreSubclassWindow();
}

CMenu* CMyListCtrlDataset::ContextMenu() const {
  return contextMenu_ ? contextMenu_->GetSubMenu(0) : nullptr;
}

void CMyListCtrlDataset::OnContextMenu(CWnd*, Point screen) {
  Point at;
  if (ContextMenuRowAt(*this, screen, at) < 0) return;
  if (CMenu* popup = ContextMenu()) popup->TrackPopupMenu(at, this);
}

void CMyListCtrlDataset::InsertColumns() {
  int c = 0;
  for (const Column& column : kColumns) InsertColumn(c++, column.title, column.width);
}

void CMyListCtrlDataset::Fill(std::span<const std::unique_ptr<DatasetEntry>> entries) {
  DeleteAllItems();
  int row = 0;
  for (const auto& owned : entries) {
    DatasetEntry& entry = *owned;
    entry.rowNumber = row;
    InsertItem(row, review::DatasetCellText(entry, 0));
    for (int column = 1; column < review::kDatasetColumnCount; ++column)
      SetItemText(row, column, review::DatasetCellText(entry, column));
    SetItemData(row, reinterpret_cast<std::intptr_t>(&entry));
    ++row;
  }
  if (SortColumn() >= 0) Sort(SortColumn(), SortAscending());
}

DatasetEntry* CMyListCtrlDataset::EntryOfRow(int row) const {
  if (row < 0 || row >= GetItemCount()) return nullptr;
  return reinterpret_cast<DatasetEntry*>(GetItemData(row));
}

int CMyListCtrlDataset::RowOfEntry(const DatasetEntry* entry) const {
  for (int row = 0; row < GetItemCount(); ++row)
    if (EntryOfRow(row) == entry) return row;
  return -1;
}

std::vector<int> CMyListCtrlDataset::SelectedRows() const {
  std::vector<int> rows;
  for (int row = 0; row < GetItemCount(); ++row)
    if (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) rows.push_back(row);
  return rows;
}

COLORREF CMyListCtrlDataset::OnGetCellTextColor(int row, int column) {
  if (column == review::kDatasetStatusColumn && EntryOfRow(row)) return 0x000000;
  return CMyListCtrlMFC::OnGetCellTextColor(row, column);
}

COLORREF CMyListCtrlDataset::OnGetCellBkColor(int row, int column) {
  if (column == review::kDatasetStatusColumn)
    if (const DatasetEntry* entry = EntryOfRow(row))
      return review::DatasetStatusColour(entry->status);
  return CMyListCtrlMFC::OnGetCellBkColor(row, column);
}

int CMyListCtrlDataset::OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) {
  if (!data1 || !data2) return 0;
  return review::CompareDatasets(*Entry(data1), *Entry(data2), column);
}
