#pragma once
// CTrackAstrometryDlg: the "Track - Positions" window (template 144). It lists the selected
// track's position on every image of the set and steers the image viewer: one row shows that
// image centred on the track, several rows their stack along the track's motion.

#include <functional>
#include <vector>

#include "foundation/ui/base_dialog.h"
#include "foundation/ui/my_list_ctrl.h"
#include "review/track_positions.h"

class CImgViewerDlg;
class CImageManagerDlg;
class CSkyloomDlg;
class CTrackAstrometryDlg;

constexpr int kTrackAstrometryTemplate = 144;
constexpr int kTrackAstrometryPlacementVersion = 0x20000;
constexpr int kTrackPositionsList = 1102;
constexpr int kAddAnimationStack = 1221;

// The list of the window; its arrow keys step through the tracks, space holds a row.
class CTrackPositionsList : public CMyListCtrlMFC {
 public:
  void SetOwner(CTrackAstrometryDlg* owner) { owner_ = owner; }
  void OnKeyDown(int key, int repeat, unsigned flags) override;
  bool OnGetCellBold(int row, int) override { return row == heldRow; }
  int heldRow = -1;

 private:
  CTrackAstrometryDlg* owner_ = nullptr;
};

// What the window needs of the track navigator and of the main window.
struct TrackPositionsLinks {
  // False when there is no navigator.
  std::function<bool()> hasNavigator;
  // The navigator's selected track, else the track of its first row; null when none.
  std::function<const TrackRecord*()> track;
  std::function<void()> selectNext, selectPrevious;
  // The image viewer, opened when there is none; null when it cannot be had.
  std::function<CImgViewerDlg*()> viewer;
  // The open image manager, whose playback a shown row stops; null when it is not open.
  std::function<CImageManagerDlg*()> imageManager;
};

class CTrackAstrometryDlg : public CBaseDialog {
 public:
  static constexpr int kTimerSelection = 5;

  CTrackAstrometryDlg(CSkyloomDlg* main, TrackPositionsLinks links, platform::ui::CWnd* parent);

  bool OnInitDialog() override;
  void DoDataExchange() override;
  void OnTimer(int id) override;

  // Refills the list for the navigator's track.
  void RefreshPositions();
  // The selected rows in the viewer, starting the search after row first - 1.
  void AnimateStep(int first);
  // The current row's image in the viewer, centred on the track.
  void ShowFrame();
  void OnSpace();
  void SelectNext();
  void SelectPrevious();

  CTrackPositionsList& List() { return list_; }
  int CurrentRow() const { return currentRow_; }

 private:
  void AddColumns();
  void FillRow(int row, const TrackPositionRow& values);
  std::vector<int> SelectedRows() const;
  std::vector<FrameTime> FrameTimes() const;
  FramePixel RowPixel(int row) const;
  void OnSelectionChanged();

  CSkyloomDlg* main_;
  TrackPositionsLinks links_;
  CTrackPositionsList list_;
  int currentRow_ = 0;
  TrackMotion motion_;
  bool timerPending_ = false;
};
