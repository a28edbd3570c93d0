#include <QApplication>

#include "platform/ui/app_dispatcher.h"
#include "shell/ui/skyloom_app.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::ui::AppDispatcher dispatcher;
  CSkyloomApp program;
  return program.InitInstance(shell::CommandLine::FromMain(argc, argv));
}
