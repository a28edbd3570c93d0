#include "viewer/ui/widget_event_hook.h"

#include <QWidget>

WidgetEventHook::WidgetEventHook(QWidget& widget, Hook hook) : hook_(std::move(hook)) {
  widget.installEventFilter(this);
}

bool WidgetEventHook::eventFilter(QObject*, QEvent* event) {
  return event && hook_(*event);
}
