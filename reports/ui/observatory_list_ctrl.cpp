/*
 * Turns observatory entries into list rows and keeps sorting, colouring and the context menu in
 * step with the dialog that owns the entries. The control stores no entries itself: a row's item
 * data goes to the owner's EntryAt, and the result is used for comparing and highlighting. Menu
 * commands are passed on to the owner, so SetOwner has to come before any of this has an effect.
 */
#include "reports/ui/observatory_list_ctrl.h"

#include "foundation/printf_text.h"
#include "foundation/utf16_text.h"
#include "platform/ui/menu.h"
#include "reports/ui/observatory_dlg.h"
#include "resources/resource_tables.h"

using namespace platform::ui;

namespace {

constexpr int kContextMenuId = 512;
constexpr int kEditCommand = 33173, kMakeActiveCommand = 33174, kRemoveCommand = 33175;

struct Column {
  const char* heading;
  int width;
};
// The order here is the column number used by ObservatoryRowTexts and CompareObservatoryRows; a
// column added or moved must change in all three.
constexpr Column kColumns[kObservatoryColumns] = {
    {"Num", 50},
    {"ID", 60},
    {"ObsCode", 70},
    {"Label", 180},
    {"Telescope", 200},
    {"Time Reference", 150},
    {"Time Offset (s)", 110},
};

std::string TelescopeText(const Observatory& e) {
  // Without both numbers the design is shown as it stands. Otherwise the entry's own values
  // replace any size prefix in it: 0.5, "f/4" and "0.35-m f/7.0 Schmidt" give "0.50-m f/4
  // Schmidt".
  if (e.aperture <= 0.0 || e.focalRatio.empty()) return e.telescopeDesign;
  std::string design = e.telescopeDesign;
  StripTelescopePrefix(design);
  return PrintfText("%.2f-m %s %s", e.aperture, e.focalRatio.c_str(), design.c_str());
}

const char* TimeReferenceText(int reference) {
  switch (reference) {
    case 0:
      return "Beginning of Exposure";
    case 1:
      return "Middle of Exposure";
    case 2:
      return "End of Exposure";
    default:
      return "<unknown>";
  }
}

template <class V>
int Order(const V& a, const V& b) {
  // Needs only operator<, so it serves numbers and strings alike.
  return a < b ? -1 : (b < a ? 1 : 0);
}

double SortedOffset(const Observatory& e) {
  return e.timing.enableDateObsOffset ? e.timing.dateObsOffset : 0.0;
}

}  // namespace

std::array<std::string, kObservatoryColumns> ObservatoryRowTexts(const Observatory& e) {
  return {std::to_string(e.listRow),
          std::to_string(e.uniqueId),
          e.mpcCode,
          Utf16ToUtf8(e.label),
          TelescopeText(e),
          TimeReferenceText(e.timing.dateObsReference),
          e.timing.enableDateObsOffset ? PrintfText("%.2f", e.timing.dateObsOffset) : "<none>"};
}

int CompareObservatoryRows(const Observatory& a, const Observatory& b, int column) {
  // Compares the stored values, not the cell texts, so row 2 comes before row 10. The telescope
  // column goes by the raw design, including a size prefix that the cell may not show.
  switch (column) {
    case 0:
      return Order(a.listRow, b.listRow);
    case 1:
      return Order(a.uniqueId, b.uniqueId);
    case 2:
      return Order(a.mpcCode, b.mpcCode);
    case 3:
      return Order(a.label, b.label);
    case 4:
      return Order(a.telescopeDesign, b.telescopeDesign);
    case 5:
      return Order(a.timing.dateObsReference, b.timing.dateObsReference);
    case 6:
      return Order(SortedOffset(a), SortedOffset(b));
    default:
      return 0;
  }
}

CMyObservatoryListCtrl::CMyObservatoryListCtrl() {
  // The owner is looked up when the command runs, because it isn't set yet during construction.
  AddCommandHandler(kEditCommand, [this] {
    if (owner_) owner_->OnEditSelected();
  });
  AddCommandHandler(kMakeActiveCommand, [this] {
    if (owner_) owner_->OnMakeSelectedActive();
  });
  AddCommandHandler(kRemoveCommand, [this] {
    if (owner_) owner_->OnRemoveSelected();
  });
}

CMyObservatoryListCtrl::~CMyObservatoryListCtrl() = default;

void CMyObservatoryListCtrl::InsertColumns() {
  for (int c = 0; c < kObservatoryColumns; ++c)
    InsertColumn(c, kColumns[c].heading, kColumns[c].width);
}

void CMyObservatoryListCtrl::PreSubclassWindow() {
  // Without the menu template contextMenu_ stays null, and ContextMenu and OnContextMenu then do
  // nothing.
  if (const auto* items = resources::FindMenuTemplate(kContextMenuId))
    contextMenu_ = CMenu::CreatePopupMenu(*items);
  RouteContextMenuRequests(*this);
  CMyListCtrlMFC::PreSubclassWindow();
}

CMenu* CMyObservatoryListCtrl::ContextMenu() const {
  return contextMenu_ ? contextMenu_->GetSubMenu(0) : nullptr;
}

void CMyObservatoryListCtrl::OnContextMenu(CWnd*, Point screen) {
  Point at;
  // A negative row means there is no entry to act on, so no menu opens; otherwise the call has set
  // the point where it appears.
  if (ContextMenuRowAt(*this, screen, at) < 0) return;
  if (CMenu* popup = ContextMenu()) popup->TrackPopupMenu(at, this);
}

int CMyObservatoryListCtrl::OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) {
  const Observatory* a = owner_ ? owner_->EntryAt(data1) : nullptr;
  const Observatory* b = owner_ ? owner_->EntryAt(data2) : nullptr;
  // Rows whose entry can't be found count as equal, which leaves the sort without a preference.
  return a && b ? CompareObservatoryRows(*a, *b, column) : 0;
}

bool CMyObservatoryListCtrl::IsActiveRow(int row) const {
  if (!owner_ || row < 0 || row >= GetItemCount()) return false;
  const Observatory* entry = owner_->EntryAt(GetItemData(row));
  // Compared by id through the item data, so the highlight stays with the entry when rows are
  // sorted.
  return entry && entry->uniqueId == owner_->List().activeId;
}

COLORREF CMyObservatoryListCtrl::OnGetCellTextColor(int row, int column) {
  return IsActiveRow(row) ? RGB(0, 0, 0) : CMyListCtrlMFC::OnGetCellTextColor(row, column);
}

COLORREF CMyObservatoryListCtrl::OnGetCellBkColor(int row, int column) {
  return IsActiveRow(row) ? kActiveBackground : CMyListCtrlMFC::OnGetCellBkColor(row, column);
}
