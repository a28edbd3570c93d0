// The main window's windows around the satellite plot: the Satellite Lookup, the heat map and
// the TLE comparison. What they ask of the plot goes through satPlotHooks.
#include "satellites/ui/plot_sat_compare_dlg.h"
#include "satellites/ui/plot_sat_heatmap_dlg.h"
#include "satellites/ui/plot_sat_lookup_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"

namespace {

template <class Window>
Window* Live(const OwnedPtr<Window>& slot) {
  return slot && slot->IsWindow() ? slot.get() : nullptr;
}

}  // namespace

CPlotSatLookupDlg* CSkyloomWnd::OpenPlotSatLookup() {
  return OpenToolWindow(plotSatLookup_, ToolWindowKind::kReplace, [this] {
    PlotSatLookupLinks links;
    links.startListQuery = [this](int slot) {
      if (satPlotHooks.openPlot) satPlotHooks.openPlot();
      if (satPlotHooks.startListQuery) satPlotHooks.startListQuery(slot);
    };
    return std::make_unique<CPlotSatLookupDlg>(std::move(links), this);
  });
}

CPlotSatHeatmapDlg* CSkyloomWnd::OpenPlotSatHeatmap() {
  return OpenToolWindow(plotSatHeatmap_, ToolWindowKind::kReplace, [this] {
    PlotSatHeatmapLinks links;
    links.startHeatmapQuery = [this](int slot) {
      if (satPlotHooks.startHeatmapQuery) satPlotHooks.startHeatmapQuery(slot);
    };
    links.redrawViewer = [this] {
      if (satPlotHooks.redrawViewer) satPlotHooks.redrawViewer();
    };
    links.openLookup = [this] { OpenPlotSatLookup(); };
    return std::make_unique<CPlotSatHeatmapDlg>(std::move(links), this);
  });
}

CPlotSatCompareDlg* CSkyloomWnd::OpenPlotSatCompare() {
  return OpenToolWindow(plotSatCompare_, ToolWindowKind::kReplace, [this] {
    PlotSatCompareLinks links;
    links.moveViewerToTime = [this](double time) {
      if (satPlotHooks.moveViewerToTime) satPlotHooks.moveViewerToTime(time);
    };
    return std::make_unique<CPlotSatCompareDlg>(std::move(links), this);
  });
}

void CSkyloomWnd::ClosePlotSatCompare() {
  plotSatCompare_.reset();
}

CPlotSatLookupDlg* CSkyloomWnd::PlotSatLookup() const {
  return Live(plotSatLookup_);
}

CPlotSatHeatmapDlg* CSkyloomWnd::PlotSatHeatmap() const {
  return Live(plotSatHeatmap_);
}

CPlotSatCompareDlg* CSkyloomWnd::PlotSatCompare() const {
  return Live(plotSatCompare_);
}
