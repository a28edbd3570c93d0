#pragma once
// CTrackCombineDlg: the "Track - Combine" window (template 136): a 256 x 256 close-up of the set
// stacked along the selected track (or without motion), with its own zoom, contrast and
// intensity.

#include <QImage>
#include <functional>
#include <vector>

#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_slider_ctrl.h"
#include "review/confidence_label_line.h"
#include "review/track_combine.h"

class CSkyloomDlg;

constexpr int kTrackCombineTemplate = 136;
constexpr int kTrackCombinePlacementVersion = 0x1FFFF;

// What the window needs of the track navigator.
struct TrackCombineLinks {
  std::function<bool()> hasNavigator;
  // The navigator's selected track, else the track of its first row; null when none.
  std::function<TrackRecord*()> track;
  std::function<void()> selectNext;
  // The file path of the image manager's first entry; empty without one.
  std::function<std::string()> firstImagePath;
};

class CTrackCombineDlg : public CMyDialog {
 public:
  static constexpr int kTimerSave = 7;

  CTrackCombineDlg(CSkyloomDlg* main, TrackCombineLinks links, platform::ui::CWnd* parent);

  bool OnInitDialog() override;
  void DoDataExchange() override;
  void OnHScroll(int code, int position, platform::ui::CWnd* bar) override;
  void OnTimer(int id) override;
  bool OnPaint(QPainter& painter) override;

  // The picture for the navigator's track, stacked again first when asked.
  void UpdateCombineImg(bool restack);
  // The reset of a slider's double click.
  void OnSliderDoubleClick(int id);
  // A label button: the track's line appended to conf-info-raw.dat, then the next track.
  void SaveConfidenceLabel(ConfidenceLabel label);

  const TrackCombineSettings& Settings() const { return settings_; }
  const QImage& Picture() const { return picture_; }
  double BackgroundLevel() const { return level_; }

 private:
  void SetRadios();
  void ShowSliderTexts();
  void OnRadio(std::int32_t TrackCombineSettings::*field, std::int32_t value);
  // The line of the track; empty without pixels to measure.
  std::string ConfidenceLabelLine(TrackRecord& track, ConfidenceLabel label);
  void ShowError(const std::string& text);

  CSkyloomDlg* main_;
  TrackCombineLinks links_;
  TrackCombineSettings settings_;
  CMySliderCtrl zoom_, contrast_, intensity_;
  std::vector<std::uint16_t> stack_;
  std::int32_t width_ = 0, height_ = 0;
  FramePixel centre_;
  double level_ = 0.0, spread_ = 0.0;
  std::vector<float> samples_ = std::vector<float>(256);
  QImage picture_;
};
