#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "platform/ui/app_dispatcher.h"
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
  std::fputs("No display found: starting Varnu on Qt's offscreen platform (no window will appear).\n",
             stderr);
}

}  // namespace

int main(int argc, char** argv) {
  UseOffscreenWithoutDisplay();
  QApplication app(argc, argv);
  platform::ui::AppDispatcher dispatcher;
  CSkyloomApp program;
  return program.InitInstance(shell::CommandLine::FromMain(argc, argv));
}
