#pragma once
// CPlotSatControlDlg: the "Satellite Plot - Control" window (template 807) beside the
// satellite plot: start, duration, plot type, the position slider and the animation speed.

#include <functional>
#include <optional>
#include <string>

#include "foundation/ui/my_dialog.h"
#include "satellites/plot_sat_control_settings.h"
#include "satellites/ui/plot_sat_dlg.h"

constexpr int kPlotSatControlTemplate = 807;
constexpr int kPlotSatControlPlacementVersion = 0x20000;

class CPlotSatControlDlg : public CMyDialog {
 public:
  // clock gives seconds since 1970 UTC.
  CPlotSatControlDlg(CPlotSatDlg& plot, std::function<double()> clock, platform::ui::CWnd* parent);

  bool OnInitDialog() override;
  void OnHScroll(int code, int position, platform::ui::CWnd* bar) override;

  // The validated UTC start; nothing after the error box.
  std::optional<PlotSatStart> ReadStartParameters();
  void SetViewMode(int mode);
  void UpdateControls();
  void ShowTimeOffset(double fraction);
  void ApplySliderPosition();
  void StepDate(bool now, double step);
  void SetSliderSpan(double span) { sliderSpan_ = span; }
  // The position slider at trunc(fraction x 1000) and the offset text for the fraction.
  void SyncSlider(double fraction);
  const PlotSatControlSettings& Settings() const { return settings_; }

 private:
  double Now() const;
  void OnSpeed(int code);

  CPlotSatDlg& plot_;
  std::function<double()> clock_;
  PlotSatControlSettings settings_;
  double sliderSpan_ = 0.0;
};
