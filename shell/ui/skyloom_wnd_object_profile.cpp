// The main window's Object Profile window, fed by the image viewer.
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"
#include "viewer/ui/img_viewer_dlg.h"
#include "viewer/ui/object_profile_dlg.h"

CObjectProfileDlg* CSkyloomWnd::OpenObjectProfile() {
  return OpenToolWindow(objectProfile_, ToolWindowKind::kSingleRaised, [this] {
    return std::make_unique<CObjectProfileDlg>(
        main_,
        [this] {
          // The viewer can be closed while the profile window stays open, so it is looked up at
          // each call and the request is dropped when there is none.
          if (imageViewer_ && imageViewer_->IsWindow()) imageViewer_->ShowPsfAtCenter(false);
        },
        this);
  });
}

CObjectProfileDlg* CSkyloomWnd::ObjectProfile() const {
  return objectProfile_ && objectProfile_->IsWindow() ? objectProfile_.get() : nullptr;
}
