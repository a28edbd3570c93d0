#pragma once
// CSnapshotViewerDlg: the "Snapshot Viewer" (template 335). For a track list loaded without its
// images it blinks the three PNG stacks that the automatic run saved for a track, at the zoom
// level of the two radio buttons (timer 31).

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <QImage>

#include "foundation/ui/my_dialog.h"

class CSkyloomDlg;

constexpr int kSnapshotViewerTemplate = 335;
constexpr int kSnapshotViewerPlacementVersion = 0x20000;

struct SnapshotViewerLinks {
  // The blink window's rate after the verify window showed its blink choices; none without a
  // verify window.
  std::function<std::optional<std::int32_t>()> blinkRate;
};

class CSnapshotViewerDlg : public CMyDialog {
 public:
  static constexpr int kTimerAnimation = 31;
  static constexpr int kSide = 512;

  CSnapshotViewerDlg(CSkyloomDlg& main, SnapshotViewerLinks links, platform::ui::CWnd* parent);

  bool OnInitDialog() override;
  void OnTimer(int id) override;
  bool OnPaint(QPainter& painter) override;

  // The six snapshots of the track's folder beside the loaded track file, then the current one
  // shown; the first that does not load stops the loading after an "Error" box, leaves the
  // picture as it was and empties its slot and the later ones.
  void LoadSnapshots(std::int32_t trackNumber);
  void RestartAnimation();
  void StopAnimation() { KillTimer(kTimerAnimation); }
  // 0 "2X", 1 "4X".
  void SetZoomChoice(std::int32_t choice);

  std::int32_t ZoomChoice() const { return zoom_; }
  std::int32_t CurrentIndex() const { return current_; }
  // The snapshot of the current zoom and stack; null when it was not loaded.
  const QImage* Shown() const;
  // What the window paints: the last snapshot shown; null before the first load.
  const QImage* Painted() const { return memory_.isNull() ? nullptr : &memory_; }
  std::int32_t TrackNumber() const { return track_; }

 private:
  CSkyloomDlg& main_;
  SnapshotViewerLinks links_;
  // The current snapshot into the painted picture; an empty slot leaves the picture as it is.
  void ShowSnapshot();

  std::array<QImage, 6> images_;
  QImage memory_;  // kSide x kSide, made by the first load
  std::int32_t zoom_ = 0, current_ = 0, track_ = -1;
};
