/*
 * Opens local files and web addresses through the desktop, or passes them to the installed handler
 * when there is one.
 */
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

bool ShellOpenUrl(std::string_view url) {
  const std::string text(url);
  const QUrl address(QString::fromStdString(text), QUrl::StrictMode);
  // Checked before the handler is consulted, so a handler gets no other scheme through this
  // function either: a file: address returns false at this point.
  if (!address.isValid() || (address.scheme() != "https" && address.scheme() != "http"))
    return false;
  if (Handler()) return Handler()(text);
  return QDesktopServices::openUrl(address);
}

}  // namespace platform::ui
