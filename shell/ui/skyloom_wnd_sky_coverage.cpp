// The main window's Sky Coverage Plot window, which the dataset navigator feeds.
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"
#include "viewer/ui/sky_coverage_dlg.h"

CSkyCoverageDlg* CSkyloomWnd::OpenSkyCoverage() {
  return OpenToolWindow(skyCoverage_, ToolWindowKind::kSingle,
                        [this] { return std::make_unique<CSkyCoverageDlg>(this); });
}

CSkyCoverageDlg* CSkyloomWnd::SkyCoverage() const {
  return skyCoverage_ && skyCoverage_->IsWindow() ? skyCoverage_.get() : nullptr;
}
