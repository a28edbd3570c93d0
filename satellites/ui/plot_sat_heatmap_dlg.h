#pragma once
// CPlotSatHeatmapDlg: the "Satellite Heatmap" window (template 811). It chooses the filter slot
// of a heat-map request, starts it, and sets the count range that the viewer colours.

#include <functional>

#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_slider_ctrl.h"
#include "satellites/heatmap_settings.h"

constexpr int kPlotSatHeatmapTemplate = 811;
constexpr int kPlotSatHeatmapPlacementVersion = 0x1ffff;

struct PlotSatHeatmapLinks {
  // The satellite plot's heat-map query of the slot (0 to 4); unset while no plot is open.
  std::function<void(int slot)> startHeatmapQuery;
  // Redraws the viewer of the open satellite plot.
  std::function<void()> redrawViewer;
  std::function<void()> openLookup;
};

class CPlotSatHeatmapDlg : public CMyDialog {
 public:
  CPlotSatHeatmapDlg(PlotSatHeatmapLinks links, platform::ui::CWnd* parent);

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnHScroll(int code, int position, platform::ui::CWnd* bar) override;
  void OnTimer(int id) override;

  const HeatmapSettings& Settings() const { return settings_; }
  CMySliderCtrl& MinSlider() { return min_; }
  CMySliderCtrl& MaxSlider() { return max_; }

 private:
  void OnSlotChanged();
  void ResetCount(bool minimum);
  void RedrawViewer();

  PlotSatHeatmapLinks links_;
  HeatmapSettings settings_;
  CMySliderCtrl min_, max_;
};

struct HeatmapCountRange {
  int minCount = 1, maxCount = 10;
};
// The range the viewer colours: the open window's, else 1 to 10.
HeatmapCountRange HeatmapCountRangeOf(const CPlotSatHeatmapDlg* window);
