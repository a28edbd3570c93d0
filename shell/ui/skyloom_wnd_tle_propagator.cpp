// The main window's TLE propagator: built once and kept while it is open; its runs reach the
// image manager through the main window.
#include "imagemodel/ui/image_manager_dlg.h"
#include "satellites/ui/tle_propagator_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"

CTLEPropagatorDlg* CSkyloomWnd::OpenTlePropagator() {
  return OpenToolWindow(tlePropagator_, ToolWindowKind::kSingle, [this] {
    TlePropagatorLinks links;
    links.imageManager = [this] { return imageManager_.get(); };
    return std::make_unique<CTLEPropagatorDlg>(&main_, std::move(links), this);
  });
}
