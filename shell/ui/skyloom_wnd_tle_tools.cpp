// The main window's TLE tools of the IOD report window: the initial-TLE search with its Multi
// Range Graph, and the Evaluate Observations and Refine TLE windows.
#include "charts/ui/graph_multi_range_dlg.h"
#include "satellites/ui/fit_tle_evaluate_dlg.h"
#include "satellites/ui/fit_tle_refine_dlg.h"
#include "satellites/ui/initial_tle_dlg.h"
#include "satellites/ui/report_iod_dlg.h"
#include "satellites/ui/tle_propagator_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"

namespace {

// Opens the initial-TLE search, the evaluate and refine windows and the multi-range graph, and
// hands out pointers to the ones still alive. Each opener gives its member slot and a factory to
// OpenToolWindow; the three TLE factories build their dialog with callbacks into this window. The
// dialogs therefore reach the report, graph and propagator windows by a lookup at call time
// instead of holding pointers to them. The getters at the end pass their slot through Live.
template <class Window>
Window* Live(const OwnedPtr<Window>& slot) {
  // The object can outlast its window, so a filled slot is not enough: without the IsWindow test
  // callers would get a dialog that is no longer on screen.
  return slot && slot->IsWindow() ? slot.get() : nullptr;
}

}  // namespace

CInitialTLEDlg* CSkyloomWnd::OpenInitialTle() {
  return OpenToolWindow(initialTle_, ToolWindowKind::kReplace, [this] {
    InitialTleLinks links;
    links.reportWindow = [this]() -> IodReportSource* { return ReportIod(); };
    // The two graph links differ: newGraph goes through the opener, while graph only looks at the
    // slot and gives null when no graph window is live.
    links.newGraph = [this] { return OpenGraphMultiRange(); };
    links.graph = [this] { return GraphMultiRange(); };
    links.openPropagator = [this]() -> TlePropagatorPort* { return OpenTlePropagator(); };
    links.mainLog = [this](std::string_view text) { ShowProgressLogLine(text, true, false); };
    return std::make_unique<CInitialTLEDlg>(this, std::move(links));
  });
}

CFitTLEEvaluateDlg* CSkyloomWnd::OpenFitTleEvaluate() {
  return OpenToolWindow(fitTleEvaluate_, ToolWindowKind::kReplace, [this] {
    return std::make_unique<CFitTLEEvaluateDlg>(
        this, [this]() -> IodReportSource* { return ReportIod(); });
  });
}

CFitTLERefineDlg* CSkyloomWnd::OpenFitTleRefine() {
  return OpenToolWindow(fitTleRefine_, ToolWindowKind::kReplace, [this] {
    FitTleRefineLinks links;
    links.reportWindow = [this]() -> IodReportSource* { return ReportIod(); };
    links.openPropagator = [this]() -> TlePropagatorPort* { return OpenTlePropagator(); };
    return std::make_unique<CFitTLERefineDlg>(this, std::move(links));
  });
}

CGraphMultiRangeDlg* CSkyloomWnd::OpenGraphMultiRange() {
  return OpenToolWindow(graphMultiRange_, ToolWindowKind::kReplace,
                        [this] { return std::make_unique<CGraphMultiRangeDlg>(this); });
}

CInitialTLEDlg* CSkyloomWnd::InitialTle() const {
  return Live(initialTle_);
}

CFitTLEEvaluateDlg* CSkyloomWnd::FitTleEvaluate() const {
  return Live(fitTleEvaluate_);
}

CFitTLERefineDlg* CSkyloomWnd::FitTleRefine() const {
  return Live(fitTleRefine_);
}

CGraphMultiRangeDlg* CSkyloomWnd::GraphMultiRange() const {
  return Live(graphMultiRange_);
}
