// The main window's IOD windows: the IOD report window that the satellite tools read, and the
// Sites.txt window of the user's own site list.
#include "review/ui/fast_tracker_results_dlg.h"
#include "satellites/ui/plot_sat_gnss_dlg.h"
#include "satellites/ui/report_iod_dlg.h"
#include "satellites/ui/sat_sites_dlg.h"
#include "satellites/ui/tle_propagator_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"

namespace {

template <class Window>
Window* Live(const OwnedPtr<Window>& slot) {
  return slot && slot->IsWindow() ? slot.get() : nullptr;
}

}  // namespace

CReportIODDlg* CSkyloomWnd::OpenReportIod(bool show) {
  if (!show) {
    reportIod_.reset();
    return nullptr;
  }
  return OpenToolWindow(reportIod_, ToolWindowKind::kSingle, [this] {
    ReportIodLinks links;
    links.openPropagator = [this]() -> TlePropagatorPort* { return OpenTlePropagator(); };
    links.openFitTleCustom = [this] { OpenFitTleCustom(); };
    links.openInitialTle = [this] { OpenInitialTle(); };
    links.openFitTleRefine = [this] { OpenFitTleRefine(); };
    links.openFitTleEvaluate = [this] { OpenFitTleEvaluate(); };
    links.showGnssReport = [this] { OpenGnssEvaluation(); };
    links.fastTrackerResults = [this] {
      CFastTrackerResultsDlg* open = FastTrackerResults();
      return open && open->IsWindow() ? open : OpenFastTrackerResults();
    };
    return std::make_unique<CReportIODDlg>(this, std::move(links));
  });
}

CReportIODDlg* CSkyloomWnd::ReportIod() const {
  return Live(reportIod_);
}

void CSkyloomWnd::ShowIodReport(std::string_view path) {
  if (CReportIODDlg* window = OpenReportIod()) window->LoadReportFile(path);
}

CPlotSatSitesDlg* CSkyloomWnd::OpenSitesFile(bool open) {
  return OpenToolWindow(
      satSites_, ToolWindowKind::kReplaceOrClose,
      [this] { return std::make_unique<CPlotSatSitesDlg>(this); }, open);
}

CPlotSatSitesDlg* CSkyloomWnd::SitesFile() const {
  return Live(satSites_);
}

CPlotSatGNSSDlg* CSkyloomWnd::OpenGnssEvaluation() {
  return OpenToolWindow(gnssEvaluation_, ToolWindowKind::kReplace,
                        [this] { return std::make_unique<CPlotSatGNSSDlg>(this); });
}

CPlotSatGNSSDlg* CSkyloomWnd::GnssEvaluation() const {
  return Live(gnssEvaluation_);
}
