#include "shell/ui/offscreen_message_filter.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

namespace {

// Qt's own output for every other message.
void WriteUnlessWindowNote(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
  if (message.startsWith(QLatin1String("This plugin does not support "))) return;
  std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  std::fflush(stderr);
  if (type == QtFatalMsg) std::abort();
}

}  // namespace

void FilterOffscreenWindowNotes() {
  if (QGuiApplication::platformName() == QLatin1String("offscreen"))
    qInstallMessageHandler(WriteUnlessWindowNote);
}
