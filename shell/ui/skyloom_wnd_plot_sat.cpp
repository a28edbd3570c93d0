// The main window's satellite plot: built once and kept while it is open; track queries come
// from the TLE propagator and the satellite list, lookups and heat maps from their windows, the
// comparison of two tracks goes to the window the hooks name.
#include "reports/observatory.h"
#include "satellites/propagation_threads.h"
#include "satellites/sat_plot_compare.h"
#include "satellites/ui/plot_sat_compare_dlg.h"
#include "satellites/ui/plot_sat_dlg.h"
#include "satellites/ui/plot_sat_heatmap_dlg.h"
#include "satellites/ui/plot_sat_list_dlg.h"
#include "satellites/ui/plot_sat_lookup_dlg.h"
#include "satellites/ui/tle_propagator_dlg.h"
#include "shell/main_dialog_observatory.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"

CPlotSatDlg* CSkyloomWnd::OpenPlotSat() {
  return OpenToolWindow(plotSat_, ToolWindowKind::kSingle, [this] {
    PlotSatLinks links;
    links.propagation = [this] { return MainPropagationContext(main_, main_); };
    links.compareTwoTracks = [this](const PlotSatTrack& a, const PlotSatTrack& b) {
      if (plotSatCompareHook) return plotSatCompareHook(a, b);
      const TleComparison c = CompareTwoTracks(a, b);
      if (CPlotSatCompareDlg* window = OpenPlotSatCompare()) window->Fill(c.rows, c.summary);
    };
    links.closeComparison = [this] {
      if (plotSatCompareCloseHook) return plotSatCompareCloseHook();
      ClosePlotSatCompare();
    };
    links.home = [this]() -> std::optional<PlotSatHome> {
      const Observatory* site = shell::ActiveObservatory(main_);
      if (!site) return std::nullopt;
      return PlotSatHome{site->latHemisphere ? -site->latitude : site->latitude,
                         site->lonHemisphere ? -site->longitude : site->longitude};
    };
    links.onlineCompute = [this] { return MainArtSatCompute(main_, main_); };
    links.openTlePropagator = [this] { OpenTlePropagator(); };
    links.openLookup = [this] { OpenPlotSatLookup(); };
    links.openHeatmap = [this] { OpenPlotSatHeatmap(); };
    links.showSatelliteList = [this](std::span<const SatEntry> results) {
      if (CPlotSatListDlg* list = OpenPlotSatList()) list->ShowSatelliteList(results);
    };
    links.heatmapRange = [this] {
      const HeatmapCountRange range = HeatmapCountRangeOf(PlotSatHeatmap());
      return std::pair{range.minCount, range.maxCount};
    };
    return std::make_unique<CPlotSatDlg>(std::move(links), this);
  });
}

CPlotSatDlg* CSkyloomWnd::PlotSat() const {
  return plotSat_ && plotSat_->IsWindow() ? plotSat_.get() : nullptr;
}

void CSkyloomWnd::InstallSatPlotHooks() {
  satPlotHooks.openPlot = [this] { OpenPlotSat(); };
  satPlotHooks.startTrackQuery = [this] {
    if (CPlotSatDlg* plot = PlotSat()) plot->StartTrackQuery();
  };
  satPlotHooks.startListQuery = [this](int slot) {
    if (CPlotSatDlg* plot = PlotSat()) plot->StartListQuery(slot);
  };
  satPlotHooks.startHeatmapQuery = [this](int slot) {
    if (CPlotSatDlg* plot = PlotSat()) plot->StartHeatmapQuery(slot);
  };
  satPlotHooks.redrawViewer = [this] {
    if (CPlotSatDlg* plot = PlotSat()) plot->Redraw();
  };
  satPlotHooks.moveViewerToTime = [this](double time) {
    if (CPlotSatDlg* plot = PlotSat()) {
      plot->Viewer().SetMarkerTime(time);
      plot->Redraw();
    }
  };
}
