#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/tool_command_line.h"
#include "platform/ui/app_dispatcher.h"
#include "plugins/ui/webview/plugin_webview_dlg.h"
#include "shell/command_line_usage.h"
#include "shell/main_dialog.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/offscreen_message_filter.h"
#include "shell/ui/skyloom_app.h"

namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// Unattended runs on a server have no display: Qt would abort looking for one.
void UseOffscreenWithoutDisplay() {
  if (Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM")) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::fputs(
      "No display found: starting Varnu on Qt's offscreen platform (no window will appear).\n",
      stderr);
}

}  // namespace

int main(int argc, char** argv) {
  // A mode's own arguments may read like options: only the first argument asks for the usage.
  const std::vector<std::string> first(argv + std::min(argc, 1), argv + std::min(argc, 2));
  if (AsksForUsage(first)) return PrintUsage(shell::CommandLineUsage());
  UseOffscreenWithoutDisplay();
  // The plug-in pages' web view shares its OpenGL context with the windows.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  PluginRegistry::SetDefaultWindowFactory(PluginWebviewFactory([]() -> platform::ui::CWnd* {
    CSkyloomDlg* main = GetMainDialog();
    return main ? platform::ui::CWnd::FromHandle(main->GetSafeHwnd()) : nullptr;
  }));
  QApplication app(argc, argv);
  FilterOffscreenWindowNotes();
  platform::ui::AppDispatcher dispatcher;
  CSkyloomApp program;
  return program.InitInstance(shell::CommandLine::FromMain(argc, argv));
}
