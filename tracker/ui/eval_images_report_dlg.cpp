/*
 * Collects the result sets of an image evaluation as they arrive, showing each as a table row and
 * writing coloured text lines for the first image and the summary. FillReport stores the set, adds
 * its row, judges it on top of the earlier verdicts and then writes the text, so arrival order
 * matters: the summary lines also read the stacked set kept from before. A change of the table
 * selection starts a timer, whose tick copies the selection to the image manager.
 */
#include "tracker/ui/eval_images_report_dlg.h"

#include <utility>

#include "imagemodel/ui/image_manager_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kList = 1145;
constexpr int kText = 1377;
constexpr int kTextTwips = 220;  // 11 pt

}  // namespace

CEvalImagesReportDlg::CEvalImagesReportDlg(const EvalImagesSettings& settings,
                                           EvalImagesReportLinks links, CWnd* parent)
    : CResizingDialog(kPlacementVersionEvalReport, kEvalImagesReportTemplate, parent),
      settings_(settings),
      links_(std::move(links)) {
  list_.SetOwner(this);
  text_.SetFaceName("Consolas");
  text_.SetPointSize(kTextTwips);
  text_.SetApplySize(true);
  // The copy waits for a timer tick, so a burst of row changes under one timer id can end in a
  // single pass over the image manager.
  AddNotifyHandler(kList, LVN_ITEMCHANGED, [this] { SetTimer(kTimerSelection, 1); });
}

void CEvalImagesReportDlg::DoDataExchange() {
  BindControl(kList, list_);
  BindControl(kText, text_);
}

bool CEvalImagesReportDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  list_.InsertColumns();
  // After the appearance, which sets the text boxes' own size.
  CharFormat format;
  format.mask = CFM_FACE | CFM_SIZE;
  format.face = "Consolas";
  format.heightTwips = kTextTwips;
  text_.SetDefaultCharFormat(format);
  AddControl(kList, kStretch, kStretch, true);
  AddControl(kText, kStretch, kMove, true);
  return true;
}

const EvalResultSet* CEvalImagesReportDlg::SetOfRow(int row) const {
  if (row < 0 || row >= list_.GetItemCount()) return nullptr;
  const auto index = static_cast<std::size_t>(list_.GetItemData(row));
  return index < sets_.size() ? &sets_[index] : nullptr;
}

CImageManagerDlg* CEvalImagesReportDlg::ImageManager() const {
  return links_.imageManager ? links_.imageManager() : nullptr;
}

void CEvalImagesReportDlg::FillReport(EvalResultSet set) {
  // Copied before the move below empties the argument; the summary lines need it later.
  if (set.index == kEvalStackedIndex) stacked_ = set;
  sets_.push_back(std::move(set));
  const EvalResultSet& added = sets_.back();
  AddRow(added);
  // The previous verdicts go in too, so the plate verdict of the first image survives the later
  // sets.
  verdicts_ = JudgeEvalResultSet(added, settings_, verdicts_);
  if (added.index == 0) {
    AppendRuns(EvalFirstImageLines(added, settings_, verdicts_));
  } else if (added.index == kEvalSummaryIndex) {
    AppendRuns(EvalSummaryLines(added, stacked_, settings_, verdicts_));
  }
  text_.ScrollToBottom();
  list_.EnsureVisible(list_.GetItemCount() - 1);
}

void CEvalImagesReportDlg::AddRow(const EvalResultSet& set) {
  const int row = list_.GetItemCount();
  const auto cells = EvalReportCells(set, row);
  list_.InsertItem(row, cells[0]);
  // FillReport has already stored the set, so its index is the size minus one; SetOfRow reads it
  // back.
  list_.SetItemData(row, static_cast<std::intptr_t>(sets_.size() - 1));
  for (int c = 1; c < kEvalReportColumns; ++c) list_.SetItemText(row, c, cells[c]);
  list_.WidenColumnsToCells();
}

void CEvalImagesReportDlg::AppendRuns(std::span<const EvalTextRun> runs) {
  for (const EvalTextRun& run : runs) {
    const bool coloured = run.range.has_value();
    text_.AppendColoredText(run.text, coloured, coloured ? EvalRangeColor(*run.range) : 0, coloured,
                            run.value ? CFE_BOLD : 0);
  }
}

void CEvalImagesReportDlg::OnTimer(int id) {
  if (id != kTimerSelection) {
    CResizingDialog::OnTimer(id);
    return;
  }
  KillTimer(id);
  SelectInImageManager();
}

void CEvalImagesReportDlg::SelectInImageManager() {
  CImageManagerDlg* manager = ImageManager();
  if (!manager) return;
  CMyListCtrlImgMgr& images = manager->list();
  const int rows = images.GetItemCount();
  // Without this, images selected earlier would stay selected beside the new ones.
  for (int row = 0; row < rows; ++row) images.SetItemState(row, 0, LVIS_SELECTED);
  // Report row n stands for image n, so the first selected row past the images ends the loop: with
  // 3 images, report rows 1 and 4 select image 1 alone.
  for (int row = list_.GetNextItem(-1, LVNI_SELECTED); row >= 0 && row < rows;
       row = list_.GetNextItem(row, LVNI_SELECTED))
    images.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}
