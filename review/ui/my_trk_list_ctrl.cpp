#include "review/ui/my_trk_list_ctrl.h"

#include <QTreeWidget>

#include "platform/ui/menu.h"
#include "resources/resource_tables.h"
#include "review/ui/track_navigator_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kContextMenuId = 277;
constexpr int kVerifyTrack = 32889, kCreateObservations = 33315, kDownloadObservations = 32857;
constexpr int kDeleteTrack = 32914;

}  // namespace

CMyTrkListCtrl::CMyTrkListCtrl() {
  AddCommandHandler(kDeleteTrack, [this] {
    if (navigator_) navigator_->DeleteSelectedTracks();
  });
  AddCommandHandler(kCreateObservations, [this] {
    if (navigator_) navigator_->CreateObservationsCommand();
  });
  AddCommandHandler(kDownloadObservations, [this] {
    if (navigator_) navigator_->DownloadObservations();
  });
  AddCommandHandler(kVerifyTrack, [this] {
    if (navigator_) navigator_->OpenVerifyTrack();
  });
}

CMyTrkListCtrl::~CMyTrkListCtrl() = default;

void CMyTrkListCtrl::PreSubclassWindow() {
  if (const auto* items = resources::FindMenuTemplate(kContextMenuId))
    contextMenu_ = CMenu::CreatePopupMenu(*items);
  if (auto* tree = qobject_cast<QTreeWidget*>(GetWidget())) {
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(tree, &QWidget::customContextMenuRequested, tree,
                     [this, tree](const QPoint& at) {
                       const QPoint global = tree->viewport()->mapToGlobal(at);
                       OnContextMenu(this, Point{global.x(), global.y()});
                     });
  }
  CMyListCtrlMFC::PreSubclassWindow();
}

CMenu* CMyTrkListCtrl::PrepareContextMenu() {
  CMenu* popup = contextMenu_ ? contextMenu_->GetSubMenu(0) : nullptr;
  if (!popup) return nullptr;
  popup->EnableMenuItem(kVerifyTrack, GetSelectedCount() == 1);
  for (int id : {kCreateObservations, kDownloadObservations, kDeleteTrack})
    popup->EnableMenuItem(id, true);
  return popup;
}

void CMyTrkListCtrl::OnContextMenu(CWnd*, Point screen) {
  Point at;
  if (ContextMenuRowAt(*this, screen, at) < 0) return;
  if (CMenu* popup = PrepareContextMenu()) popup->TrackPopupMenu(at, this);
}

void CMyTrkListCtrl::InsertColumns() {
  for (int c = 0; c < review::kTrackListColumns; ++c)
    InsertColumn(c, review::kTrackListColumnTable[c].heading,
                 review::kTrackListColumnTable[c].width);
}

void CMyTrkListCtrl::AddRow(const review::TrackRowTexts& texts, TrackRecord& track) {
  const int row = InsertItem(GetItemCount(), texts[0]);
  SetItemData(row, reinterpret_cast<std::intptr_t>(&track));
  for (int c = 1; c < review::kTrackListColumns; ++c) SetItemText(row, c, texts[c]);
}

TrackRecord* CMyTrkListCtrl::TrackAt(int row) const {
  if (row < 0 || row >= GetItemCount()) return nullptr;
  return reinterpret_cast<TrackRecord*>(GetItemData(row));
}

int CMyTrkListCtrl::RowOf(const TrackRecord* track) const {
  for (int row = 0; track && row < GetItemCount(); ++row)
    if (TrackAt(row) == track) return row;
  return -1;
}

void CMyTrkListCtrl::ReapplySort() {
  if (SortColumn() >= 0) Sort(SortColumn(), SortAscending());
}

int CMyTrkListCtrl::OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) {
  const auto* a = reinterpret_cast<const TrackRecord*>(data1);
  const auto* b = reinterpret_cast<const TrackRecord*>(data2);
  if (!a || !b || !navigator_) return 0;
  const review::TrackCompareOptions options{navigator_->Settings().plainPaSort != 0,
                                            navigator_->KnownObjects()};
  return review::CompareTrackRows(*a, *b, column, options);
}

void CMyTrkListCtrl::Sort(int column, bool ascending) {
  if (!navigator_) {
    CMyListCtrlMFC::Sort(column, ascending);
    return;
  }
  navigator_->RememberSelectedTrack();
  navigator_->SetSelectionByProgram(true);
  CMyListCtrlMFC::Sort(column, ascending);
  navigator_->SetSelectionByProgram(true);
  navigator_->ReselectLastTrack();
  navigator_->SetSelectionByProgram(false);
}

std::optional<review::CellColours> CMyTrkListCtrl::ColoursAt(int row, int column) const {
  const TrackRecord* track = TrackAt(row);
  if (!track || !navigator_) return std::nullopt;
  return review::ConfidenceCellColours(track->confidenceClass, column,
                                       navigator_->Settings().highlight != 0);
}

COLORREF CMyTrkListCtrl::OnGetCellTextColor(int row, int column) {
  const auto colours = ColoursAt(row, column);
  return colours ? colours->text : CMyListCtrlMFC::OnGetCellTextColor(row, column);
}

COLORREF CMyTrkListCtrl::OnGetCellBkColor(int row, int column) {
  const auto colours = ColoursAt(row, column);
  return colours && colours->background ? *colours->background
                                        : CMyListCtrlMFC::OnGetCellBkColor(row, column);
}
