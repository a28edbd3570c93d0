#pragma once
// CTrackViewerDlg: the "Track Viewer" window (template 699, menu 701): the tracks of the dataset
// selected in the dataset navigator, their saved stamps and their observations, without loading
// the dataset's images.

#include <functional>

#include "foundation/ui/resizing_dialog.h"

class CSkyloomDlg;

namespace review {
struct DatasetEntry;
}

constexpr int kTrackViewerTemplate = 699;
constexpr int kTrackViewerPlacementVersion = 0x20004;

// What the viewer needs of the dataset navigator.
struct TrackViewerLinks {
  std::function<bool()> hasNavigator;
  // The navigator's selected entry; null when none.
  std::function<const review::DatasetEntry*()> selectedEntry;
  // The navigator's minimum confidence (4 High ... 1 None).
  std::function<int()> minimumConfidence;
};

class CTrackViewerDlg : public CResizingDialog {
 public:
  CTrackViewerDlg(CSkyloomDlg* main, TrackViewerLinks links, platform::ui::CWnd* parent);
  ~CTrackViewerDlg() override;

  // The selected entry's lists and fast-tracker flag; null clears them (the navigator's reload
  // or close). The viewer never keeps an entry past the next call.
  void SetDataset(const review::DatasetEntry* entry);
  const review::DatasetEntry* Dataset() const { return dataset_; }

  // The list rows of the dataset set by SetDataset (none: the list is emptied).
  void FillTrackList();
  // The stamps and observations of one track (counted from 1) of the navigator's selected entry.
  void ShowTrack(int trackNumber);
  void ClearStamps();

  // The track last shown; 0 when none.
  int ShownTrack() const { return shownTrack_; }

 private:
  CSkyloomDlg* main_;
  TrackViewerLinks links_;
  const review::DatasetEntry* dataset_ = nullptr;
  int shownTrack_ = 0;
};
