#include "review/ui/my_fast_track_list_ctrl.h"

#include "platform/ui/menu.h"
#include "resources/resource_tables.h"
#include "review/ui/fast_tracker_results_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kContextMenuId = 826;
constexpr int kAddToTlePropagator = 34029, kFastFollowUp = 34002, kShowTopMatches = 34030;
constexpr COLORREF kBlack = 0x000000;

}  // namespace

CMyFastTrackListCtrl::CMyFastTrackListCtrl() {
  AddCommandHandler(kAddToTlePropagator, [this] {
    if (owner_) owner_->OnAddToTlePropagator();
  });
  AddCommandHandler(kFastFollowUp, [this] {
    if (owner_) owner_->OnFastFollowUp();
  });
  AddCommandHandler(kShowTopMatches, [this] {
    if (owner_) owner_->ShowTopMatches();
  });
}

CMyFastTrackListCtrl::~CMyFastTrackListCtrl() = default;

void CMyFastTrackListCtrl::PreSubclassWindow() {
  if (const auto* items = resources::FindMenuTemplate(kContextMenuId))
    contextMenu_ = CMenu::CreatePopupMenu(*items);
  RouteContextMenuRequests(*this);
  CMyListCtrlMFC::PreSubclassWindow();
}

CMenu* CMyFastTrackListCtrl::PrepareContextMenu() {
  CMenu* popup = contextMenu_ ? contextMenu_->GetSubMenu(0) : nullptr;
  if (!popup) return nullptr;
  for (int id : {kAddToTlePropagator, kShowTopMatches})
    popup->EnableMenuItem(id, CFastTrackerResultsDlg::MatchingCommandBuilt(id));
  popup->EnableMenuItem(kFastFollowUp, true);
  return popup;
}

void CMyFastTrackListCtrl::OnContextMenu(CWnd*, Point screen) {
  Point at;
  if (ContextMenuRowAt(*this, screen, at) < 0) return;
  if (CMenu* popup = PrepareContextMenu()) popup->TrackPopupMenu(at, this);
}

void CMyFastTrackListCtrl::InsertColumns() {
  for (int c = 0; c < review::kFastTrackColumns; ++c)
    InsertColumn(c, review::kFastTrackColumnTable[c].heading,
                 review::kFastTrackColumnTable[c].width);
}

void CMyFastTrackListCtrl::AddRow(const review::FastTrackRowTexts& texts, FastTrackRecord& track) {
  const int row = InsertItem(GetItemCount(), texts[0]);
  SetItemData(row, reinterpret_cast<std::intptr_t>(&track));
  for (int c = 1; c < review::kFastTrackColumns; ++c) SetItemText(row, c, texts[c]);
}

FastTrackRecord* CMyFastTrackListCtrl::TrackAt(int row) const {
  if (row < 0 || row >= GetItemCount()) return nullptr;
  return reinterpret_cast<FastTrackRecord*>(GetItemData(row));
}

int CMyFastTrackListCtrl::OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) {
  const auto* a = reinterpret_cast<const FastTrackRecord*>(data1);
  const auto* b = reinterpret_cast<const FastTrackRecord*>(data2);
  if (!a || !b) return 0;
  return review::CompareFastTrackRows(*a, *b, column);
}

std::optional<std::uint32_t> CMyFastTrackListCtrl::ConfidenceBackground(int row, int column) const {
  const FastTrackRecord* track = TrackAt(row);
  if (!track || !owner_) return std::nullopt;
  return review::FastTrackConfidenceBackground(track->ConfidenceClass, column,
                                               owner_->Settings().colorizeConfidence != 0);
}

COLORREF CMyFastTrackListCtrl::OnGetCellTextColor(int row, int column) {
  return ConfidenceBackground(row, column) ? kBlack
                                           : CMyListCtrlMFC::OnGetCellTextColor(row, column);
}

COLORREF CMyFastTrackListCtrl::OnGetCellBkColor(int row, int column) {
  const auto background = ConfidenceBackground(row, column);
  return background ? *background : CMyListCtrlMFC::OnGetCellBkColor(row, column);
}
