// The main window's TLE propagator: built once and kept while it is open; its runs reach the
// image manager and the session planner through the main window.
#include "imagemodel/ui/image_manager_dlg.h"
#include "satellites/ui/plot_sat_dlg.h"
#include "satellites/ui/tle_propagator_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"
#include "tools/ui/session_planner_dlg.h"

CTLEPropagatorDlg* CSkyloomWnd::OpenTlePropagator() {
  return OpenToolWindow(tlePropagator_, ToolWindowKind::kSingle, [this] {
    TlePropagatorLinks links;
    links.imageManager = [this] { return imageManager_.get(); };
    links.sessionPlanner = [this] {
      CSessionPlannerDlg* open = SessionPlanner();
      return open ? open : OpenSessionPlanner();
    };
    links.openSatelliteViewer = [this] { return OpenPlotSat() != nullptr; };
    links.startViewerTrack = [this] {
      if (CPlotSatDlg* plot = PlotSat()) plot->StartTrackQuery();
    };
    return std::make_unique<CTLEPropagatorDlg>(&main_, std::move(links), this);
  });
}
