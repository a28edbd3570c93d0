#include "shell/ui/skyloom_app.h"

#include <clocale>
#include <cstdlib>

#include "platform/ui/qt_message_box.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/skyloom_wnd.h"

void SetProgramLocale() {
  if (!std::setlocale(LC_ALL, "en_US.UTF-8")) std::setlocale(LC_ALL, "C.UTF-8");
  // Whatever the machine has installed, numbers are written with a point.
  std::setlocale(LC_NUMERIC, "C");
}

int CSkyloomApp::InitInstance(const shell::CommandLine& commandLine) {
  setenv("NVCL_DISABLE_MAX_MEM_ALLOC_SIZE_CHECK", "1", 1);
  SetProgramLocale();
  platform::ui::InstallQtMessageBoxes();
  CSkyloomDlg main(commandLine);
  CSkyloomWnd window(main);
  window.DoModal();
  return window.ExitCode();
}
