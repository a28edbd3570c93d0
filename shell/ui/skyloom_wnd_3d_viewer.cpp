// The 3D viewer the main window keeps for the image viewer.
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"
#include "viewer/ui/img_viewer_dlg.h"
#include "viewer/ui/three_d_viewer_dlg.h"

C3DViewerDlg* CSkyloomWnd::Open3DViewer() {
  return OpenToolWindow(threeDViewer_, ToolWindowKind::kReplace, [this] {
    return std::make_unique<C3DViewerDlg>([this] { return ImageViewer(); }, this);
  });
}

C3DViewerDlg* CSkyloomWnd::ThreeDViewer() const {
  return threeDViewer_ && threeDViewer_->IsWindow() ? threeDViewer_.get() : nullptr;
}
