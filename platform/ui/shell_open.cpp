#include "platform/ui/shell_open.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform::ui {
namespace {

ShellOpenHandler& Handler() {
  static ShellOpenHandler h;
  return h;
}

}  // namespace

ShellOpenHandler SetShellOpenHandler(ShellOpenHandler handler) {
  ShellOpenHandler previous = std::move(Handler());
  Handler() = std::move(handler);
  return previous;
}

bool ShellOpen(std::string_view path) {
  const std::string file(path);
  if (Handler()) return Handler()(file);
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file)));
}

}  // namespace platform::ui
