/*
 * Gives the dialog's window as a message handle or as its port; the port can be null, so check it
 * before use.
 */
#include "shell/main_dialog_window.h"

#include "shell/skyloom_dlg.h"

namespace shell {

platform::WindowHandle MainWindowHandle(const CSkyloomDlg& main) {
  return main.GetSafeHwnd();
}

const MainWindowPort* MainWindow(const CSkyloomDlg& main) {
  return main.GetWindow();
}

}  // namespace shell
