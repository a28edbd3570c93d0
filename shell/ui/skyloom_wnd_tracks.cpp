// The main window's track navigator: opened with the tracks of a run, closed with the windows
// of the image set.
#include "review/ui/track_navigator_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"
#include "viewer/ui/img_viewer_dlg.h"

CTrackNavigatorDlg* CSkyloomWnd::OpenTrackNavigator() {
  return OpenToolWindow(trackNavigator_, ToolWindowKind::kReplace, [this] {
    TrackNavigatorLinks links;
    links.openViewer = [this] {
      return imageViewer_ && imageViewer_->IsWindow() ? imageViewer_.get() : OpenImageViewer();
    };
    return std::make_unique<CTrackNavigatorDlg>(main_, std::move(links), this);
  });
}

void CSkyloomWnd::CloseTrackNavigator() {
  trackNavigator_.reset();
}
