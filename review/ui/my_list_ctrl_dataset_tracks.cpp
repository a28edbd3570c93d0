#include "review/ui/my_list_ctrl_dataset_tracks.h"

#include "platform/ui/menu.h"
#include "resources/resource_tables.h"
#include "review/dataset_track_rows.h"
#include "review/ui/track_viewer_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kContextMenuId = 705;
constexpr COLORREF kBlack = 0x000000;
constexpr int kKeyA = 'A';

}  // namespace

CMyListCtrlDatasetTracks::CMyListCtrlDatasetTracks() {
  for (int id : CTrackViewerDlg::kPopupCommands)
    AddCommandHandler(id, [this, id] {
      if (owner_) owner_->SendCommand(id);
    });
}

CMyListCtrlDatasetTracks::~CMyListCtrlDatasetTracks() = default;

void CMyListCtrlDatasetTracks::PreSubclassWindow() {
  if (const auto* items = resources::FindMenuTemplate(kContextMenuId))
    contextMenu_ = CMenu::CreatePopupMenu(*items);
  RouteContextMenuRequests(*this);
  CMyListCtrlMFC::PreSubclassWindow();
}

CMenu* CMyListCtrlDatasetTracks::ContextMenu() const {
  return contextMenu_ ? contextMenu_->GetSubMenu(0) : nullptr;
}

void CMyListCtrlDatasetTracks::OnContextMenu(CWnd*, Point screen) {
  Point at;
  if (ContextMenuRowAt(*this, screen, at) < 0) return;
  if (CMenu* popup = ContextMenu()) popup->TrackPopupMenu(at, this);
}

void CMyListCtrlDatasetTracks::OnKeyUp(int key, int repeat, unsigned flags) {
  if (key == kKeyA && (flags & KF_ALTDOWN) == 0) {
    if (owner_) owner_->AddObservations();
    return;
  }
  CMyListCtrlMFC::OnKeyUp(key, repeat, flags);
}

void CMyListCtrlDatasetTracks::InsertColumns() {
  for (int c = 0; c < review::kDatasetTrackColumns; ++c)
    InsertColumn(c, review::kDatasetTrackColumnTable[c].heading,
                 review::kDatasetTrackColumnTable[c].width);
}

void CMyListCtrlDatasetTracks::Fill(std::vector<review::DatasetTrackRow> rows) {
  DeleteAllItems();
  rows_ = std::move(rows);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    review::DatasetTrackRow& row = rows_[i];
    row.viewerRow = static_cast<std::int32_t>(i);
    const review::DatasetTrackRowTexts texts =
        review::MakeDatasetTrackRowTexts(row, static_cast<int>(i));
    const int item = InsertItem(GetItemCount(), texts[0]);
    SetItemData(item, static_cast<std::intptr_t>(i));
    for (int c = 1; c < review::kDatasetTrackColumns; ++c) SetItemText(item, c, texts[c]);
  }
}

const review::DatasetTrackRow* CMyListCtrlDatasetTracks::RowOfData(std::intptr_t data) const {
  if (data < 0 || static_cast<std::size_t>(data) >= rows_.size()) return nullptr;
  return &rows_[static_cast<std::size_t>(data)];
}

const review::DatasetTrackRow* CMyListCtrlDatasetTracks::RowAt(int row) const {
  if (row < 0 || row >= GetItemCount()) return nullptr;
  return RowOfData(GetItemData(row));
}

int CMyListCtrlDatasetTracks::FirstSelected() const {
  return GetNextItem(-1, LVNI_SELECTED);
}

int CMyListCtrlDatasetTracks::OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) {
  const review::DatasetTrackRow* a = RowOfData(data1);
  const review::DatasetTrackRow* b = RowOfData(data2);
  if (!a || !b) return 0;
  return review::CompareDatasetTrackRows(*a, *b, column);
}

COLORREF CMyListCtrlDatasetTracks::OnGetCellTextColor(int row, int column) {
  const review::DatasetTrackRow* track = RowAt(row);
  if (track && review::DatasetTrackConfidenceBackground(track->confidence, column)) return kBlack;
  return CMyListCtrlMFC::OnGetCellTextColor(row, column);
}

COLORREF CMyListCtrlDatasetTracks::OnGetCellBkColor(int row, int column) {
  const review::DatasetTrackRow* track = RowAt(row);
  if (track)
    if (const auto background = review::DatasetTrackConfidenceBackground(track->confidence, column))
      return *background;
  return CMyListCtrlMFC::OnGetCellBkColor(row, column);
}
