#pragma once
// CMarkerSettingsDlg: the viewer's "Marker Settings" window (template 553). It edits a copy of
// the viewer's marker settings, pushes every change into the viewer's record and redraws at
// once, and writes the file half a second after the last change.

#include <array>
#include <functional>
#include <optional>

#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_slider_ctrl.h"
#include "viewer/marker_settings.h"
#include "viewer/ui/marker_setting_ctrl.h"

class CMarkerSettingsDlg : public CMyDialog {
 public:
  static constexpr int kPlacementVersionMarkerSettings = 0x1FFFF;
  static constexpr int kTimerSave = 48;
  static constexpr int kSaveDelayMs = 500;

  // The colour dialog: the chosen colour, nothing when cancelled.
  using ColorChooser = std::function<std::optional<platform::ui::COLORREF>(platform::ui::CWnd*)>;

  CMarkerSettingsDlg(MarkerSettings& viewerSettings, std::function<void()> redraw,
                     platform::ui::CWnd* parent);

  void SetColorChooser(ColorChooser chooser) { chooseColor_ = std::move(chooser); }
  const MarkerSettings& Settings() const { return settings_; }
  bool SavePending() const { return savePending_; }
  CMarkerSettingCtrl& StyleButton(int marker, int style) { return styleButtons_[marker][style]; }
  CMarkerSettingCtrl& Swatch(int index) { return swatches_[index]; }

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnTimer(int id) override;
  void OnHScroll(int code, int position, platform::ui::CWnd* bar) override;

  // A style button of a marker was clicked.
  void OnStyleChosen(int marker, int style);

 private:
  void Refresh();
  void Apply();
  void ChangeColor(std::int32_t& field);
  void ResetSlider(bool radius);

  MarkerSettings settings_;
  MarkerSettings& viewerSettings_;
  std::function<void()> redraw_;
  ColorChooser chooseColor_;
  bool savePending_ = false;
  std::array<std::array<CMarkerSettingCtrl, 4>, 2> styleButtons_;
  std::array<CMarkerSettingCtrl, 3> swatches_;  // marker 1, marker 2, line
  CMySliderCtrl radiusSlider_, sizeSlider_;
};
