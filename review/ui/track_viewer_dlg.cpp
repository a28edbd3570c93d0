// A minimal Track Viewer: it keeps the dataset it is given and the track it was asked to show,
// and builds no window of its own.
#include "review/ui/track_viewer_dlg.h"

#include <utility>

CTrackViewerDlg::CTrackViewerDlg(CSkyloomDlg* main, TrackViewerLinks links,
                                 platform::ui::CWnd* parent)
    : CResizingDialog(kTrackViewerPlacementVersion, kTrackViewerTemplate, parent),
      main_(main),
      links_(std::move(links)) {}

CTrackViewerDlg::~CTrackViewerDlg() = default;

void CTrackViewerDlg::SetDataset(const review::DatasetEntry* entry) {
  dataset_ = entry;
}

void CTrackViewerDlg::FillTrackList() {}

void CTrackViewerDlg::ShowTrack(int trackNumber) {
  if (!links_.hasNavigator || !links_.hasNavigator()) return;
  if (!links_.selectedEntry || !links_.selectedEntry()) return;
  shownTrack_ = trackNumber;
}

void CTrackViewerDlg::ClearStamps() {
  shownTrack_ = 0;
}
