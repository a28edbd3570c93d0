/*
 * Draws the report table and changes the removal flags of the images behind its rows. Colours are
 * worked out on each request from the owner's result sets and settings and from the image
 * manager's entries, so nothing is cached and a flag change needs just a redraw. Row n of the
 * table stands for image n, and later rows have no image. Without an owner the cells fall back to
 * the ordinary colours and the menu commands do nothing.
 */
#include "tracker/ui/eval_images_report_list_ctrl.h"

#include <algorithm>
#include <array>

#include "imagemodel/image_manager_entry.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "platform/ui/menu.h"
#include "resources/resource_tables.h"
#include "tracker/eval_report_text.h"
#include "tracker/ui/eval_images_report_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kContextMenuId = 747;
constexpr COLORREF kWhite = 0xFFFFFF;

bool InThree(int column, int first) {
  return column >= first && column < first + 3;
}

}  // namespace

COLORREF EvalRangeColor(EvalRange range) {
  switch (range) {
    case EvalRange::kGood:
      return kEvalGoodColor;
    case EvalRange::kWarning:
      return kEvalWarningColor;
    // Leaves the switch for the final return, so a value outside the three also gets the failed
    // colour.
    case EvalRange::kFailed:
      break;
  }
  return kEvalFailedColor;
}

CMyListCtrlEvalImg::CMyListCtrlEvalImg() {
  AddCommandHandler(kEvalCmdFlag, [this] { ChangeFlags(true, false); });
  AddCommandHandler(kEvalCmdClearFlags, [this] { ChangeFlags(false, false); });
  AddCommandHandler(kEvalCmdResetAllFlags, [this] { ChangeFlags(false, true); });
}

CMyListCtrlEvalImg::~CMyListCtrlEvalImg() = default;

void CMyListCtrlEvalImg::InsertColumns() {
  for (int c = 0; c < kEvalReportColumns; ++c)
    InsertColumn(c, kEvalReportColumnTable[c].heading, kEvalReportColumnTable[c].width);
}

void CMyListCtrlEvalImg::WidenColumnsToCells() {
  // Fitting can make a column narrower, so the old widths are saved and win where larger: 60
  // before and 45 fitted stays 60.
  std::array<int, kEvalReportColumns> widths{};
  for (int c = 0; c < kEvalReportColumns; ++c) widths[c] = GetColumnWidth(c);
  FitColumnsToContent();
  for (int c = 0; c < kEvalReportColumns; ++c)
    SetColumnWidth(c, std::max(widths[c], GetColumnWidth(c)));
}

void CMyListCtrlEvalImg::PreSubclassWindow() {
  // If the menu template is not found, contextMenu_ stays null and OnContextMenu opens nothing.
  if (const auto* items = resources::FindMenuTemplate(kContextMenuId))
    contextMenu_ = CMenu::CreatePopupMenu(*items);
  RouteContextMenuRequests(*this);
  CMyListCtrlMFC::PreSubclassWindow();
}

bool CMyListCtrlEvalImg::RowFlagged(int row) const {
  CImageManagerDlg* manager = owner_ ? owner_->ImageManager() : nullptr;
  // With 3 images, rows 3 and up are the stacked and summary rows, which are never flagged.
  if (!manager || row >= manager->list().GetItemCount()) return false;
  const ImgMgrEntry* entry = manager->list().EntryOfRow(row);
  return entry && (entry->flags & kEntryFlagRemove);
}

std::optional<COLORREF> CMyListCtrlEvalImg::RangeColor(int row, int column) const {
  const bool match = InThree(column, kEvalMatchColumn), shift = InThree(column, kEvalShiftColumn);
  const EvalResultSet* set = owner_ ? owner_->SetOfRow(row) : nullptr;
  if (!set || (!match && !shift)) return std::nullopt;
  // The residual of the first image belongs to its plate, so it is not measured against the shift
  // limits.
  if (set->index == 0) return kEvalGoodColor;
  const EvalImagesSettings& s = owner_->Settings();
  // The distance from the first column of the group picks the category: column 14, with the shift
  // starting at 13, gives 1, the inner values.
  const EvalResult& r = EvalCategory(*set, column - (match ? kEvalMatchColumn : kEvalShiftColumn));
  return EvalRangeColor(match ? MatchRange(r.matchPercent, s) : ShiftRange(r.medianResidual, s));
}

COLORREF CMyListCtrlEvalImg::OnGetCellTextColor(int row, int column) {
  // A flagged row keeps the ordinary text colour, as its background is no range colour.
  if (!RowFlagged(row) && RangeColor(row, column)) return kWhite;
  return CMyListCtrlMFC::OnGetCellTextColor(row, column);
}

COLORREF CMyListCtrlEvalImg::OnGetCellBkColor(int row, int column) {
  if (RowFlagged(row)) return kEvalFlaggedColor;
  if (const std::optional<COLORREF> color = RangeColor(row, column)) return *color;
  return CMyListCtrlMFC::OnGetCellBkColor(row, column);
}

void CMyListCtrlEvalImg::OnContextMenu(CWnd*, Point screen) {
  Point at;
  if (ContextMenuRowAt(*this, screen, at) < 0 || !contextMenu_) return;
  if (CMenu* popup = contextMenu_->GetSubMenu(0)) popup->TrackPopupMenu(at, this);
}

void CMyListCtrlEvalImg::ChangeFlags(bool flag, bool allRows) {
  CImageManagerDlg* manager = owner_ ? owner_->ImageManager() : nullptr;
  if (!manager) return;
  CMyListCtrlImgMgr& images = manager->list();
  // The shorter list sets the bound, which leaves out the stacked and summary rows.
  const int rows = std::min(GetItemCount(), images.GetItemCount());
  for (int row = 0; row < rows; ++row) {
    if (!allRows && !GetItemState(row, LVIS_SELECTED)) continue;
    ImgMgrEntry* entry = images.EntryOfRow(row);
    if (!entry) continue;
    // Flagging adds the removal bit and keeps the others; clearing empties the whole word.
    if (flag)
      entry->flags |= kEntryFlagRemove;
    else
      entry->flags = 0;
  }
  // The entries are changed in place, so both lists must be told to repaint.
  images.RedrawItems();
  RedrawItems();
}
