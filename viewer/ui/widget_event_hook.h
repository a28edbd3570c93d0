#pragma once
// Lets a control class see its widget's Qt events before the widget does; the hook returns true
// to swallow one. Owned by the control: deleting it removes it from the widget.

#include <QObject>
#include <functional>

class QEvent;
class QWidget;

class WidgetEventHook : public QObject {
 public:
  using Hook = std::function<bool(QEvent&)>;
  WidgetEventHook(QWidget& widget, Hook hook);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Hook hook_;
};
