#pragma once
// CLightcurveDlg: the modeless "Lightcurve" window (template 490, menu 492). It plots the
// photometry sets of the Photometry Sets window as magnitude against time (raw), against the
// phase of a found period (phased) or with the two halves of the period overlaid (split), with
// a time or phase range control below the plot and a magnitude range control beside it.

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "charts/ui/axis_range_ctrl.h"
#include "foundation/ui/resizing_dialog.h"
#include "lightcurves/lightcurve_points.h"
#include "lightcurves/lightcurve_settings.h"
#include "lightcurves/period_search.h"
#include "lightcurves/ui/lightcurve_ctrl.h"

class CPeriodSearchDlg;

class CPhotometryDlg;
class CLCDataSettingsDlg;
class CLCGraphSettingsDlg;
class CModifyGValueDlg;
class CLightcurveLegendOptionsDlg;
class CCircumstancesDlg;
class PeriodTools;

// What a period search hands the window for the phased plots.
struct LightcurvePeriodSource {
  double period = 0.0;  // days
  double phaseShift = 0.0;
  std::int32_t modelKind = kModelFourier;
  std::int32_t order = 4;
  double amplitude = 0.0;
  std::string periodText;
  LightcurvePointList curve;  // the model sampled over one period
  std::string zeroPointText;  // the sets' fitted zero points, when there are several
};

class CLightcurveDlg : public CResizingDialog {
 public:
  static constexpr int kTemplate = 490, kPlot = 1520, kTimeRange = 1518, kMagnitudeRange = 1519;
  static constexpr int kPlacementVersion = 0x1FFFF;

  CLightcurveDlg(CPhotometryDlg& photometry, platform::ui::CWnd* parent);
  ~CLightcurveDlg() override;

  void DoDataExchange() override;
  bool OnInitDialog() override;
  // Arrow keys go to the plot before anything else.
  bool PreTranslateMessage(platform::Message& message) override;

  void Redraw(bool rebuild, bool setTimeRange, bool setMagnitudeRange);
  void UpdateMenuChecks();
  void UpdateLabels(bool recreate);
  void HighlightEntries(std::span<const PhotoEntry* const> entries);
  void SetTimeUnit(std::int32_t unit);
  // The outlier fence is taken about this model from the next rebuild on; the points are
  // rebuilt at once.
  void FenceOutliersAbout(std::int32_t kind, double periodDays, std::int32_t order);
  void ApplyHGCorrection();
  // The Graph Settings window's record; a rebuild, with both ranges when asked.
  void ApplyGraphSettings(const LightcurveGraphSettings& settings, bool setRanges);
  // The Data Settings window's record into the data settings and the options; a full redraw.
  void ApplyDataSettings(const LightcurveDataSettings& settings);
  // "Data Settings": a new window in place of an open one.
  CLCDataSettingsDlg* OpenDataSettings();
  CLCDataSettingsDlg* DataSettingsWindow() const { return dataSettings_.get(); }
  // The found period, or none; the phased plots need one.
  void SetPeriodSource(std::optional<LightcurvePeriodSource> source);

  // The period windows, and "&Find Period...": a new Period Search window in the display unit.
  PeriodTools& Tools() { return *tools_; }
  CPeriodSearchDlg* OpenPeriodSearch();
  // The raw plot switches to the phased one (a period has been found).
  void ShowPhased();
  // "Obs. Circumstances": a new window in place of an open one; refreshed after a period.
  CCircumstancesDlg* OpenCircumstances();
  void RefreshCircumstances();
  CCircumstancesDlg* CircumstancesWindow() const;
  // "Graph > Settings", "Set custom G value..." and the legend's "More Options...".
  CLCGraphSettingsDlg* OpenGraphSettings();
  CLCGraphSettingsDlg* GraphSettingsWindow() const;
  CModifyGValueDlg* OpenModifyGValue();
  CModifyGValueDlg* ModifyGValueWindow() const;
  CLightcurveLegendOptionsDlg* OpenLegendOptions();
  CLightcurveLegendOptionsDlg* LegendOptionsWindow() const;
  LightcurveLegendOptions& LegendOptions() { return legendOptions_; }
  CPhotometryDlg& Photometry() { return photometry_; }
  const LightcurvePointList& PlotPoints() const { return plot_.points; }

  CLightcurveCtrl& Plot() { return plot_; }
  // The planner's chosen time (JD): the target marker nearest to it in phase is highlighted.
  void HighlightPhaseMarker(double jd);
  CAxisRangeCtrl& TimeRange() { return timeRange_; }
  CAxisRangeCtrl& MagnitudeRange() { return magnitudeRange_; }
  LightcurveOptions& Options() { return options_; }
  LightcurveDisplaySettings& Display() { return display_; }
  LightcurveGraphSettings& Graph() { return graph_; }
  std::int32_t PlotMode() const { return plotMode_; }
  std::int32_t Style() const { return plotStyle_; }

  // The CSV rows of the points as the plot shows them (sorting them by time).
  std::string CsvText();

 private:
  void SetRanges(const LightcurveViewRanges& v, bool setTime, bool setMagnitude);
  void ApplyTimeRange();
  void ApplyMagnitudeRange();
  void SetStyle(std::int32_t style);
  void SetPlotMode(std::int32_t mode, bool splitHalves);
  void ToggleLightTime();
  void ToggleHG();
  void OnSaveCsv();
  void OnSavePng();
  void ShowError(const std::string& text);
  LightcurveSettingsRefs SettingsRefs() const;
  void RebuildPoints();
  void OnPlotCommand(int id);
  // The legend's grouping, flags or symbol map changed: kept, given to an open Graph Settings
  // window, saved and shown.
  void ChangeLegend(const std::function<void(LightcurveGraphSettings&)>& change);
  void DeleteSelectedEntries();
  // "Open Session Planner": nine target times around the right-clicked gap, marked on the plot
  // and, in phased plots repeated at the period over the planner's range, the planner's rows.
  void SendTargetsToPlanner();
  // The point's first entry: its set made current in the Photometry Sets window, its row
  // selected in the measurements window, its observation shown in the image viewer.
  void ShowPointInPhotometry(const LightcurvePoint& point);
  void TakeDataSettings();

  CPhotometryDlg& photometry_;
  CLightcurveCtrl plot_;
  CAxisRangeCtrl timeRange_, magnitudeRange_;
  LightcurveLegendOptions legendOptions_;
  LightcurveDisplaySettings display_;
  LightcurveDataSettings data_;
  LightcurveGraphSettings graph_;
  LightcurveOptions options_;
  std::int32_t plotMode_ = kPlotRaw;
  bool splitHalves_ = true;
  std::int32_t plotStyle_ = kPlotClassic;
  std::optional<LightcurvePeriodSource> period_;
  std::unique_ptr<CLCDataSettingsDlg> dataSettings_;
  std::unique_ptr<CLCGraphSettingsDlg> graphSettings_;
  std::unique_ptr<CModifyGValueDlg> modifyG_;
  std::unique_ptr<CLightcurveLegendOptionsDlg> legendWindow_;
  std::unique_ptr<CCircumstancesDlg> circumstances_;
  // Declared last, gone first: its workers and windows read this window's points.
  std::unique_ptr<PeriodTools> tools_;
};
