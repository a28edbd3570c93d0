#include "review/ui/fast_track_pos_dlg.h"

#include <utility>

#include "foundation/printf_text.h"
#include "foundation/time_conversions.h"
#include "imagemodel/img_frame.h"
#include "review/ui/fast_tracker_results_dlg.h"
#include "shell/skyloom_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kPositionList = 1102;

}  // namespace

CFastTrackPosDlg::CFastTrackPosDlg(CSkyloomDlg& main,
                                   std::function<CFastTrackerResultsDlg*()> results, CWnd* parent)
    : CResizingDialog(kPlacementVersionFastTrackPos, kFastTrackPosTemplate, parent),
      main_(main),
      results_(std::move(results)) {
  AddNotifyHandler(kPositionList, LVN_ITEMCHANGED, [this] { SetTimer(kTimerSelection, 1); });
}

void CFastTrackPosDlg::DoDataExchange() {
  BindControl(kPositionList, list_);
}

bool CFastTrackPosDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  list_.InsertColumn(0, "Img", 50);
  list_.InsertColumn(1, "X", 60);
  list_.InsertColumn(2, "Y", 60);
  list_.InsertColumn(3, "DateObs", 120);
  AddControl(kPositionList, kStretch, kStretch, true);
  return true;
}

void CFastTrackPosDlg::FillPositions() {
  CFastTrackerResultsDlg* results = results_ ? results_() : nullptr;
  const FastTrackRecord* track = results ? results->GetSelectedTrack() : nullptr;
  if (!track) return;
  list_.DeleteAllItems();
  const ObservationTiming timing = main_.ActiveTiming();
  const int hits = std::min(track->HitCount, kFastTrackMaxHits);
  for (int i = 0; i < hits; ++i) {
    const int image = track->HitImage[i];
    const ImgFrame* frame = image >= 0 && static_cast<std::size_t>(image) < main_.runFrames.size()
                                ? main_.runFrames[static_cast<std::size_t>(image)].get()
                                : nullptr;
    const double t = frame ? frame->obsTime() : 0.0;
    const double e = frame ? frame->exposure() : 0.0;
    const int row = list_.InsertItem(i, PrintfText("%i", image + 1));
    list_.SetItemText(row, 1, PrintfText("%.0f", static_cast<double>(track->HitX[i])));
    list_.SetItemText(row, 2, PrintfText("%.0f", static_cast<double>(track->HitY[i])));
    list_.SetItemText(row, 3,
                      FormatMpcObsDate(t, t, e, e, timing, main_.stackedSet, timing).value_or(""));
  }
}

void CFastTrackPosDlg::OnTimer(int id) {
  if (id != kTimerSelection) {
    CResizingDialog::OnTimer(id);
    return;
  }
  KillTimer(kTimerSelection);
  OnSelectionChanged();
}

void CFastTrackPosDlg::OnSelectionChanged() {
  CFastTrackerResultsDlg* results = results_ ? results_() : nullptr;
  const FastTrackRecord* track = results ? results->GetSelectedTrack() : nullptr;
  if (!track) return;
  int row = list_.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return;
  results->ShowHit(*track, row, true);
  while ((row = list_.GetNextItem(row, LVNI_SELECTED)) >= 0)
    results->AddHitToSelection(*track, row);
}
