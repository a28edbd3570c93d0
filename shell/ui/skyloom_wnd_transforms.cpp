// The main window's transform windows: Apply Transform Coefficients, whose runs log to the
// progress log and end in a new Transformation Results window.
#include "foundation/service_hosts.h"
#include "improc/progress_log.h"
#include "lightcurves/ui/apply_transforms_dlg.h"
#include "lightcurves/ui/transform_results_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"

CApplyTransformsDlg* CSkyloomWnd::OpenApplyTransforms() {
  return OpenToolWindow(applyTransforms_, ToolWindowKind::kReplace, [this] {
    ApplyTransformsLinks links;
    links.log = [this](const std::string& line) { PostProgressLog(main_, line); };
    links.showResults = [this] { OpenTransformResults(); };
    links.chartHost = LoadServiceHosts().aavsoVsp;
    return std::make_unique<CApplyTransformsDlg>(std::move(links), this);
  });
}

CTransformResultsDlg* CSkyloomWnd::OpenTransformResults() {
  return OpenToolWindow(transformResults_, ToolWindowKind::kReplace,
                        [this] { return std::make_unique<CTransformResultsDlg>(this); });
}
