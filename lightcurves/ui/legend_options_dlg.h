#pragma once
// CLightcurveLegendOptionsDlg: the "Legend Options" window (template 894): the legend's default
// date format and label parts, shown in the plot at once; OK keeps them in
// settings_lightcurve_legend_options.dat, Cancel gives the plot the saved ones back.

#include <functional>

#include "foundation/ui/my_dialog.h"
#include "lightcurves/lightcurve_settings.h"
#include "platform/ui/controls.h"

class CLightcurveLegendOptionsDlg : public CMyDialog {
 public:
  static constexpr int kTemplate = 894, kFormat = 1831, kSetNumber = 1867, kUt = 1868,
                       kRevert = 1478;
  using Apply = std::function<void(const LightcurveLegendOptions&)>;

  // apply: the lightcurve takes the record and repaints; empty without a lightcurve window.
  CLightcurveLegendOptionsDlg(platform::ui::CWnd* parent, Apply apply);
  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void ApplyToLightcurve();
  const LightcurveLegendOptions& Working() const { return working_; }

 private:
  void Show();

  Apply apply_;
  LightcurveLegendOptions working_;
  platform::ui::CComboBox formats_;
};
