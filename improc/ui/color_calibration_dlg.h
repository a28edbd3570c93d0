#pragma once
// CColorCalibrationDlg: the modeless "Color Calibration" window (template 768). It holds the
// only copy of the record the viewer's colour composite reads while it is open; every change
// redraws the viewer.

#include <array>
#include <functional>

#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_slider_ctrl.h"
#include "improc/color_calibration_settings.h"

constexpr int kColorCalibrationPlacementVersion = 0x20006;

class CColorCalibrationDlg : public CMyDialog {
 public:
  CColorCalibrationDlg(std::function<void()> redrawViewer, platform::ui::CWnd* parent);

  const ColorCalibrationSettings& Settings() const { return settings_; }

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnHScroll(int code, int position, platform::ui::CWnd* bar) override;
  // The reset of a slider's double click, by slider id.
  void ResetSlider(int id);

 private:
  void ReadSliders();
  void ShowRecord();
  void ShowLabels();
  void ShowChecks();
  void Toggle(bool ColorCalibrationSettings::*flag);
  void LoadPreset(int preset);
  void Changed();

  std::function<void()> redrawViewer_;
  ColorCalibrationSettings settings_;
  std::array<CMySliderCtrl, 10> sliders_;
};
