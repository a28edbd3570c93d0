#pragma once
// CSkyCoverageDlg: the "Sky Coverage Plot" window (template 702, menu 704). It plots the field
// centres of the datasets it is given on an all-sky map, the current one highlighted, and hands
// a click in the plot to its owner as a sky position.

#include <functional>

#include "foundation/ui/base_dialog.h"
#include "viewer/sky_coverage_plot.h"
#include "viewer/sky_coverage_settings.h"
#include "viewer/ui/img_sky_coverage.h"

constexpr int kSkyCoverageTemplate = 702;

class CSkyCoverageDlg : public CBaseDialog {
 public:
  // Menu commands.
  static constexpr int kCmdEcliptic = 33698;
  static constexpr int kCmdGalacticPlane = 33699;
  static constexpr int kCmdPlotSize1 = 33700;
  static constexpr int kCmdPlotSize3 = 33695;
  static constexpr int kCmdPlotSize5 = 33696;
  static constexpr int kCmdPlotSize7 = 33697;
  static constexpr int kCmdPlotSize9 = 33701;

  using SelectAt = std::function<void(double ra, double dec)>;

  explicit CSkyCoverageDlg(platform::ui::CWnd* parent);

  void DoDataExchange() override;
  bool OnInitDialog() override;

  // The footprints of the datasets with a known centre, then a new picture and a repaint.
  void UpdateCoverage(const CoverageDatasets& list);
  // Where a click inside the plot goes; unset, it does nothing.
  void SetSelectDatasetAt(SelectAt select) { selectAt_ = std::move(select); }

  const SkyCoverageSettings& Settings() const { return settings_; }
  CImgSkyCoverage& Plot() { return plot_; }

 private:
  void ChangeSetting(const std::function<void()>& change);
  void UpdateChecks();

  SkyCoverageSettings settings_;
  CoverageDatasets datasets_;
  SelectAt selectAt_;
  CImgSkyCoverage plot_;
};
