#include "shell/ui/user_guide.h"

#include <QDesktopServices>
#include <QUrl>
#include <cstdlib>

#include "foundation/paths.h"
#include "platform/message_box.h"

std::string UserGuidePath() {
  return GetExeFolder() + "/varnu_user_guide.pdf";
}

void OpenUserGuide() {
  const std::string path = UserGuidePath();
  if (!FileExists(path)) {
    platform::MessageBox(platform::WindowHandle{},
                         "The user guide was not found.\r\nIt was looked for at:\r\n" + path,
                         "Error", platform::MB_OK | platform::MB_ICONERROR);
    return;
  }
  // Tests set this to keep the desktop's viewer from starting.
  if (std::getenv("VARNU_NO_DESKTOP_OPEN")) return;
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}
