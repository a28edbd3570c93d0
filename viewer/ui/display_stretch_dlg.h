#pragma once
// CDisplayStretchDlg: the modeless "Display Stretch" window (template 766). It owns the
// hyperbolic stretch's record and its derived levels, which the image view maps through while
// the window is open and its switch is on; every change redraws the viewer.

#include <array>
#include <functional>
#include <optional>

#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_slider_ctrl.h"
#include "viewer/display_stretch_settings.h"

constexpr int kDisplayStretchPlacementVersion = 0x20000;

class CDisplayStretchDlg : public CMyDialog {
 public:
  CDisplayStretchDlg(std::function<void()> redrawViewer, platform::ui::CWnd* parent);

  const DisplayStretchSettings& Settings() const { return settings_; }
  double stretchWhite() const { return derived_.white; }
  double stretchBeta() const { return derived_.beta; }
  double stretchAsinhBeta() const { return derived_.asinhNorm; }
  // What the view maps through; nothing while the switch is off or the window closes.
  std::optional<DisplayStretch> Stretch() const;

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnHScroll(int code, int position, platform::ui::CWnd* bar) override;
  void OnDestroy() override;
  // The reset of a slider's double click, by slider id.
  void ResetSlider(int id);

 private:
  void ReadSliders();
  void ShowRecord();
  void ShowLabels();
  void ComputeDerived();
  void OnHyperbolic();
  void OnLoadPreset();
  void RedrawViewer();

  std::function<void()> redrawViewer_;
  DisplayStretchSettings settings_;
  DisplayStretch derived_{1.0, 0.0, 0.0, 0.0};
  std::array<CMySliderCtrl, 3> sliders_;
  bool closing_ = false;
};
