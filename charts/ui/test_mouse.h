#pragma once
// Tests: a mouse move without buttons delivered to a window's client widget.

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

inline void SendMouseMove(QWidget* widget, QPoint point) {
  QMouseEvent event(QEvent::MouseMove, QPointF(point), widget->mapToGlobal(QPointF(point)),
                    Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}
