// The main window's session planner: a new window in place of an open one, writing its IOD
// exports with the main dialog's observatory and report settings.
#include "lightcurves/ui/lightcurve_dlg.h"
#include "orbits/ui/find_orb_handler_dlg.h"
#include "photometry/ui/photometry_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"
#include "tools/ui/session_planner_dlg.h"

namespace {

// Opens the session planner and hands it callbacks through which it reaches report settings, the
// IOD report, Find_Orb, Horizons and the light curve. The report inputs are gathered anew whenever
// their link is called, so a later change of observatory or persons is picked up. Their
// observatory is a pointer into the main dialog, null while none is active.
MpcReportInputs PlannerReportInputs(const CSkyloomDlg& main) {
  MpcReportInputs inputs;
  inputs.observatory = main.activeObservatoryFlag ? &main.observatory : nullptr;
  inputs.persons = main.reportPersons;
  inputs.catalogSettingsValid = main.starCatalog.settings.valid;
  inputs.stackedSet = main.stackedSet;
  return inputs;
}

}  // namespace

CSessionPlannerDlg* CSkyloomWnd::OpenSessionPlanner() {
  return OpenToolWindow(sessionPlanner_, ToolWindowKind::kReplace, [this] {
    CSessionPlannerDlg::Links links;
    links.reportInputs = [this] { return PlannerReportInputs(main_); };
    links.showIodReport = [this](std::string_view path) { ShowIodReport(path); };
    links.openFindOrb = [this] {
      if (CFindOrbHandlerDlg* handler = OpenFindOrbHandler())
        handler->SetTargetKind(kInstanceTargetPlanner);
    };
    links.openHorizons = [this] { OpenJplInterface(); };
    // Both windows are looked up at the time of the call, and if either is absent the marker
    // request is dropped.
    links.highlightLightcurvePhase = [this](double jd) {
      if (CPhotometryDlg* photometry = Photometry())
        if (CLightcurveDlg* lightcurve = photometry->Lightcurve())
          lightcurve->HighlightPhaseMarker(jd);
    };
    return std::make_unique<CSessionPlannerDlg>(this, DefaultSessionPlannerSettings(),
                                                std::move(links));
  });
}

// The member can still own a planner whose window is closed; that counts as none.
CSessionPlannerDlg* CSkyloomWnd::SessionPlanner() const {
  return sessionPlanner_ && sessionPlanner_->IsWindow() ? sessionPlanner_.get() : nullptr;
}
