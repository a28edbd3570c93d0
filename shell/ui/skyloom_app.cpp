#include "shell/ui/skyloom_app.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/paths.h"
#include "platform/ui/qt_message_box.h"
#include "review/auto_run_log.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/display_presence.h"
#include "shell/ui/skyloom_wnd.h"

namespace {

// Without a display a command line that cannot run ends at once, its reason where the caller
// sees it.
bool RefuseHeadlessCommandLine(const shell::CommandLine& commandLine) {
  if (!WithoutDisplay()) return false;
  const std::optional<std::string> error = shell::HeadlessCommandLineError(commandLine);
  if (!error) return false;
  std::fprintf(stderr, "%s\n", error->c_str());
  std::fflush(stderr);
  review::WriteAutoRunLog(*error, {});
  return true;
}

}  // namespace

void SetProgramLocale() {
  if (!std::setlocale(LC_ALL, "en_US.UTF-8")) std::setlocale(LC_ALL, "C.UTF-8");
  // Whatever the machine has installed, numbers are written with a point.
  std::setlocale(LC_NUMERIC, "C");
}

int CSkyloomApp::InitInstance(const shell::CommandLine& commandLine) {
  setenv("NVCL_DISABLE_MAX_MEM_ALLOC_SIZE_CHECK", "1", 1);
  SetProgramLocale();
  // Unattended, a missing data folder ends the start; before the window boxes are installed
  // its message goes to standard error.
  std::string dataFolder;
  if (shell::IsUnattendedStart(commandLine) && !GetDataFolder(dataFolder)) return 1;
  if (RefuseHeadlessCommandLine(commandLine)) return 1;
  platform::ui::InstallQtMessageBoxes();
  CSkyloomDlg main(commandLine);
  CSkyloomWnd window(main);
  window.DoModal();
  return window.ExitCode();
}
