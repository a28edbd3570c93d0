#pragma once
// CLCGraphSettingsDlg: the lightcurve's "Graph Settings" window (template 495). Every change is
// applied to the plot at once; OK keeps the record in the graph settings file, Cancel gives the
// plot back the record it had when the window opened.

#include <functional>

#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_edit.h"
#include "lightcurves/lightcurve_settings.h"
#include "platform/ui/controls.h"

class CLCGraphSettingsDlg : public CMyDialog {
 public:
  static constexpr int kTemplate = 495, kPlacement = 0x20006;
  static constexpr int kFromSets = 1646, kCustom = 1647, kLabel = 1324, kPlotType = 1911,
                       kUnitLabel = 1864, kMagRangeCheck = 1867, kMagRange = 1180,
                       kMagIntervalCheck = 1868, kMagInterval = 1181, kTimeCheck = 1383,
                       kTime = 1182, kPhaseCheck = 1384, kPhase = 1183;
  // apply: the lightcurve takes the record, with new ranges when asked.
  using Apply = std::function<void(const LightcurveGraphSettings&, bool setRanges)>;

  // current: the lightcurve's record now, restored by Cancel.
  CLCGraphSettingsDlg(platform::ui::CWnd* parent, const LightcurveGraphSettings& current,
                      Apply apply);
  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void SetTimeUnit(std::int32_t unit);

  LightcurveGraphSettings& Working() { return working_; }

 private:
  struct ListField {
    int id;
    std::int32_t LightcurveGraphSettings::*field;
    int base;  // field = selected index + base
  };
  void FillLists();
  void Refresh();
  void ReadEdit(int id);
  void ApplyNow(bool ranges);

  Apply apply_;
  LightcurveGraphSettings working_;
  LightcurveGraphSettings backup_;
  double unitFactor_ = 1.0;
  CMyEdit label_, magRange_, magInterval_, time_, phase_;
  bool filled_ = false;
};
