#include "shell/ui/main_window_of.h"

#include "shell/main_window_port.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/skyloom_wnd.h"

platform::ui::CWnd* MainWindowOf(CSkyloomDlg* main) {
  MainWindowPort* port = main ? main->GetWindow() : nullptr;
  return port ? platform::ui::CWnd::FromHandle(port->Handle()) : nullptr;
}

CSkyloomWnd* SkyloomWndOf(const CSkyloomDlg* main) {
  return main ? dynamic_cast<CSkyloomWnd*>(main->GetWindow()) : nullptr;
}
