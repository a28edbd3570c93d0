// The main window's satellite list windows: the Satellite List of a lookup and the Top Matches
// of a fast track, both handing their entries to the TLE propagator.
#include "satellites/ui/plot_sat_dlg.h"
#include "satellites/ui/plot_sat_list_dlg.h"
#include "satellites/ui/plot_sat_top_matches_dlg.h"
#include "satellites/ui/tle_propagator_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"

namespace {

std::function<TlePropagatorPort*()> PropagatorOf(CSkyloomWnd& window) {
  return [&window]() -> TlePropagatorPort* { return window.OpenTlePropagator(); };
}

}  // namespace

CPlotSatListDlg* CSkyloomWnd::OpenPlotSatList() {
  return OpenToolWindow(plotSatList_, ToolWindowKind::kReplace, [this] {
    const auto trackQuery = [this] {
      if (satPlotHooks.startTrackQuery) satPlotHooks.startTrackQuery();
    };
    return std::make_unique<CPlotSatListDlg>(SatListLinks{PropagatorOf(*this), trackQuery}, this);
  });
}

CPlotSatTopMatchesDlg* CSkyloomWnd::OpenPlotSatTopMatches() {
  return OpenToolWindow(plotSatTopMatches_, ToolWindowKind::kReplace, [this] {
    return std::make_unique<CPlotSatTopMatchesDlg>(PropagatorOf(*this), this);
  });
}
