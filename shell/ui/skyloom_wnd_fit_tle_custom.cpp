// The main window's Fit TLE - Custom window: replaced on every opening; it reads the IOD report
// window's observations and hands its result to the TLE propagator.
#include "satellites/ui/fit_tle_custom_dlg.h"
#include "satellites/ui/report_iod_dlg.h"
#include "satellites/ui/tle_propagator_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"

CFitTLECustomDlg* CSkyloomWnd::OpenFitTleCustom() {
  return OpenToolWindow(fitTleCustom_, ToolWindowKind::kReplace, [this] {
    FitTleCustomLinks links;
    links.reportWindow = [this]() -> IodReportSource* { return ReportIod(); };
    links.openPropagator = [this]() -> TlePropagatorPort* { return OpenTlePropagator(); };
    return std::make_unique<CFitTLECustomDlg>(&main_, std::move(links), this);
  });
}

CFitTLECustomDlg* CSkyloomWnd::FitTleCustom() const {
  return fitTleCustom_ && fitTleCustom_->IsWindow() ? fitTleCustom_.get() : nullptr;
}
