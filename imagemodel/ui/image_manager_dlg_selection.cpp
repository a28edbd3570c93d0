// The image manager's selection: queries, parts, filters, the selection timer and animation.
#include <algorithm>

#include "imagemodel/image_manager_selection.h"
#include "imagemodel/ui/image_manager_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kFilterColumn = 10;
// Only this many leading characters are compared, so two longer names that differ later count as
// equal.
constexpr std::size_t kCompareChars = 255;

}  // namespace

// A search from -1 starts before the first row, and a negative result ends it.
std::vector<int> CImageManagerDlg::SelectedRows() const {
  std::vector<int> rows;
  for (int row = list_.GetNextItem(-1, LVNI_SELECTED); row >= 0;
       row = list_.GetNextItem(row, LVNI_SELECTED))
    rows.push_back(row);
  return rows;
}

void CImageManagerDlg::DeselectAll() {
  const int count = list_.GetItemCount();
  for (int row = 0; row < count; ++row)
    if (list_.GetItemState(row, LVIS_SELECTED)) list_.SetItemState(row, 0, LVIS_SELECTED);
}

// The mask has one element per loaded frame, not per list row. Without the loadedFrameCount hook
// it is empty, and with all set the range is then first 0, last -1, which holds no frame.
std::vector<std::int32_t> CImageManagerDlg::GetFrameMask(int& first, int& last, bool all) {
  const int frames = seams_.loadedFrameCount ? std::max(0, seams_.loadedFrameCount()) : 0;
  std::vector<std::int32_t> mask(frames, 0);
  if (all) {
    std::fill(mask.begin(), mask.end(), 1);
    first = 0;
    last = frames - 1;
    return mask;
  }
  GetSelectedIndices(mask, first, last);
  return mask;
}

// Works with the entries' positions rather than row numbers, and skips rows without an entry.
// Fewer than a real choice widens to the whole set: with row 4 alone selected out of 10, the mask
// is all ones and the range 0 to 9.
void CImageManagerDlg::GetSelectedIndices(std::span<std::int32_t> mask, int& first, int& last) {
  std::vector<int> positions;
  for (int row : SelectedRows())
    if (const ImgMgrEntry* entry = list_.EntryOfRow(row)) positions.push_back(entry->position);
  FillSelectionMask(mask, list_.GetItemCount(), positions, first, last);
}

// A negative count means up to the last row, and the range is clipped to the list. With 10 rows,
// (8, -1) selects rows 8 and 9, and (9, 5) only row 9. A count of 0 with clear just deselects.
void CImageManagerDlg::SelectRange(int first, int count, bool clear) {
  if (clear) DeselectAll();
  const int rows = list_.GetItemCount();
  const int end = count < 0 ? rows : std::min(rows, first + count);
  for (int row = std::max(0, first); row < end; ++row)
    list_.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

void CImageManagerDlg::SelectPart(int k, int m) {
  const int rows = list_.GetItemCount();
  const RowRange part = PartOfRows(k, m, rows);
  // The last part takes the remainder too: 10 rows in 3 parts start the last one at row 6 and give
  // it 4 rows, not 3.
  if (k == m - 1) {
    DeselectAll();
    SelectRange(part.first, rows - part.first, false);
  } else {
    SelectRange(part.first, part.count, true);
  }
  // The viewer's stack along the followed object comes with the viewer.
}

bool CImageManagerDlg::IsEntrySelected(int row) const {
  // An empty selection stands for the whole set, so then the answer is true for whichever row is
  // asked.
  return list_.GetSelectedCount() == 0 || list_.GetItemState(row, LVIS_SELECTED) != 0;
}

void CImageManagerDlg::SelectByFilter(std::string_view name) {
  DeselectAll();
  const std::string_view wanted = name.substr(0, std::min(name.size(), kCompareChars));
  const int rows = list_.GetItemCount();
  for (int row = 0; row < rows; ++row) {
    const std::string cell = list_.GetItemText(row, kFilterColumn);
    // Both sides are cut to the same length and compared with case: "R" matches neither "Rc" nor
    // "r".
    if (std::string_view(cell).substr(0, std::min(cell.size(), kCompareChars)) == wanted)
      list_.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  }
}

void CImageManagerDlg::SelectMaxDeltaTime() {
  std::vector<double> deltas;
  for (int row = 0; row < list_.GetItemCount(); ++row) {
    const ImgMgrEntry* entry = list_.EntryOfRow(row);
    // A row without an entry still adds a value, which keeps the index in deltas equal to the row
    // number.
    deltas.push_back(entry ? entry->deltaTime : 0.0);
  }
  const int row = RowOfMaxDelta(deltas);
  if (row >= 0) list_.SelectRow(row);
}

void CImageManagerDlg::OnListItemChanged() {
  // Restarting the short timer at each change folds a burst into one OnSelectionChanged, run after
  // the last change.
  if (selectionTimerPending_) KillTimer(kTimerSelection);
  selectionTimerPending_ = true;
  SetTimer(kTimerSelection, 1);
}

void CImageManagerDlg::OnTimer(int id) {
  if (id == kTimerSelection) {
    // The timer repeats until killed, so it is stopped before the selection is handled.
    KillTimer(kTimerSelection);
    selectionTimerPending_ = false;
    OnSelectionChanged();
  } else if (id == kTimerAnimate) {
    AnimateStep();
  } else {
    CResizingDialog::OnTimer(id);
  }
}

void CImageManagerDlg::OnSelectionChanged() {
  const int first = list_.GetNextItem(-1, LVNI_SELECTED);
  // A change that no animation step announced stops the animation timer and rewinds to the first
  // row.
  if (!stepping_) {
    KillTimer(kTimerAnimate);
    animationPosition_ = 0;
  }
  if (first >= 0) ShowSelection(first + 1);
  // The mark covers one handled change, so it is cleared even when nothing is selected.
  stepping_ = false;
}

// The argument is unused; the selection is read afresh, and the header window shows the topmost
// selected image. With nothing selected, the last display stays.
void CImageManagerDlg::ShowSelection(int) {
  std::vector<int> positions;
  for (int row : SelectedRows())
    if (const ImgMgrEntry* entry = list_.EntryOfRow(row)) positions.push_back(entry->position);
  if (positions.empty()) return;
  if (fitsHeader_ && fitsHeader_->IsWindow()) fitsHeader_->ShowHeader(positions.front(), 0);
  // The viewer shows the selection once it exists.
  if (seams_.showSelection) seams_.showSelection(positions);
}

void CImageManagerDlg::StartAnimation(int period) {
  // The running timer is killed first, so a new period replaces the old one.
  if (animating_) KillTimer(kTimerAnimate);
  animating_ = true;
  SetTimer(kTimerAnimate, period);
}

void CImageManagerDlg::StopAnimation() {
  animating_ = false;
  animationPosition_ = 0;
  KillTimer(kTimerAnimate);
}

void CImageManagerDlg::AnimateStep() {
  // Set before the selection changes, because the delayed OnSelectionChanged reads it to tell this
  // step from a user's click.
  stepping_ = true;
  DeselectAll();
  const int rows = list_.GetItemCount();
  // The position may lie past the end after rows were removed; then nothing is selected and the
  // step wraps to 0.
  if (animationPosition_ >= 0 && animationPosition_ < rows)
    list_.SetItemState(animationPosition_, LVIS_SELECTED, LVIS_SELECTED);
  ++animationPosition_;
  if (animationPosition_ >= rows) animationPosition_ = 0;
}
