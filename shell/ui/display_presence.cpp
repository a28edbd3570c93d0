#include "shell/ui/display_presence.h"

#include <QGuiApplication>

bool WithoutDisplay() {
  const QString platform = QGuiApplication::platformName();
  return platform == "offscreen" || platform == "minimal";
}
