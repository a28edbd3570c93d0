#include "shell/ui/user_guide.h"

#include <QDesktopServices>
#include <QUrl>
#include <cstdlib>

#include "foundation/paths.h"

void OpenUserGuide() {
  // Tests set this to keep the desktop's viewer from starting.
  if (std::getenv("VARNU_NO_DESKTOP_OPEN")) return;
  std::string path = GetExeFolder() + "/varnu_user_guide.pdf";
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}
