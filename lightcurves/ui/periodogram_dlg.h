#pragma once
// CPeriodogramDlg: the resizable "Periodogram" window (template 493, menu 499): the RMSE of every
// trial of the last period search against its period, in a lightcurve plot control in its
// periodogram mode, with range controls for both axes, saved as CSV or PNG.

#include <functional>
#include <string>

#include "charts/ui/axis_range_ctrl.h"
#include "foundation/ui/resizing_dialog.h"
#include "lightcurves/ui/lightcurve_ctrl.h"

class CPeriodogramDlg : public CResizingDialog {
 public:
  static constexpr int kTemplate = 493, kPlot = 1518, kVertical = 1519, kHorizontal = 1521;

  // graph: the lightcurve window's graph settings (symbol sizes, fonts), none without it.
  CPeriodogramDlg(platform::ui::CWnd* parent,
                  std::function<const LightcurveGraphSettings*()> graph);

  void DoDataExchange() override;
  bool OnInitDialog() override;

  void SetTimeUnit(std::int32_t unit);
  void FitAxesToData();
  // "Period(<unit>),RMSE" and a row a trial, the period in the unit.
  std::string CsvText() const;

  CLightcurveCtrl& Plot() { return plot_; }
  CAxisRangeCtrl& HorizontalRange() { return horizontal_; }
  CAxisRangeCtrl& VerticalRange() { return vertical_; }
  std::int32_t TimeUnit() const { return unit_; }
  bool Logarithmic() const { return logarithmic_; }

 private:
  void OnHorizontalRangeChanged();
  void OnVerticalRangeChanged();
  void SetScale(bool logarithmic);
  void UpdateScaleChecks();
  void OnSaveCsv();
  void OnSavePng();

  std::function<const LightcurveGraphSettings*()> graphSource_;
  LightcurveGraphSettings graph_;
  CLightcurveCtrl plot_;
  CAxisRangeCtrl vertical_, horizontal_;
  std::int32_t unit_ = 3;
  bool logarithmic_ = false;
};
