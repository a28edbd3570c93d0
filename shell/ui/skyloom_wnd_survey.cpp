// The main window's sky-survey window, whose overlay the image viewer draws.
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"
#include "viewer/ui/view_poss_dlg.h"

CViewPOSSDlg* CSkyloomWnd::OpenViewPoss() {
  return OpenToolWindow(viewPoss_, ToolWindowKind::kReplace, [this] {
    auto made = std::make_unique<CViewPOSSDlg>(
        &main_, [this] { RedrawImageViewer(); }, this);
    // The setup hook is optional and gets the finished window before OpenToolWindow() does.
    if (viewPossSetup_) viewPossSetup_(*made);
    return made;
  });
}

CViewPOSSDlg* CSkyloomWnd::ViewPossWindow() const {
  return viewPoss_ && viewPoss_->IsWindow() ? viewPoss_.get() : nullptr;
}

void CSkyloomWnd::CloseViewPoss() {
  // This destroys the dialog object, so pointers from OpenViewPoss() or ViewPossWindow() must not
  // be used afterwards.
  viewPoss_.reset();
}
