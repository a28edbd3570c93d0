#include "charts/ui/drawn_control.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "viewer/ui/widget_event_hook.h"

using platform::ui::Point;

namespace {

Point PointOf(const QMouseEvent& m) {
  return {static_cast<int>(m.position().x()), static_cast<int>(m.position().y())};
}

void Call(const std::function<void(Point)>& handler, const QMouseEvent& m) {
  if (handler) handler(PointOf(m));
}

}  // namespace

std::unique_ptr<WidgetEventHook> HookDrawnControl(platform::ui::CWnd& control,
                                                  std::function<bool(QEvent&)> filter) {
  QWidget* w = control.GetWidget();
  if (!w) return nullptr;
  w->setMouseTracking(true);
  w->setCursor(Qt::ArrowCursor);
  w->setAttribute(Qt::WA_OpaquePaintEvent);
  return std::make_unique<WidgetEventHook>(*w, std::move(filter));
}

bool RouteDrawnControlPaint(QEvent& event, platform::ui::CWnd& control) {
  QWidget* w = control.GetWidget();
  if (!w) return false;
  if (event.type() == QEvent::Paint) {
    QPainter painter(w);
    return control.OnPaint(painter);
  }
  if (event.type() == QEvent::Resize) control.OnSize(0, w->width(), w->height());
  return false;
}

// Double clicks keep the default handling.
bool RouteDrawnControlMouse(QEvent& event, const DrawnControlMouse& mouse) {
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
      const auto& m = static_cast<const QMouseEvent&>(event);
      if (m.button() != Qt::LeftButton) return false;
      Call(event.type() == QEvent::MouseButtonPress ? mouse.leftDown : mouse.leftUp, m);
      return true;
    }
    case QEvent::MouseMove:
      Call(mouse.move, static_cast<const QMouseEvent&>(event));
      return true;
    case QEvent::Leave:
      if (mouse.leave) mouse.leave();
      return false;
    default:
      return false;
  }
}
