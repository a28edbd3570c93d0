#pragma once
// CFixedButton: a push button that turns a double click into a second ordinary click, so that
// quick repeated clicks each give a command.

#include <memory>

#include "platform/ui/controls.h"

class QEvent;
class WidgetEventHook;

class CFixedButton : public platform::ui::CButton {
 public:
  CFixedButton();
  ~CFixedButton() override;

  int pressedByDoubleClick = 0;

  void PreSubclassWindow() override;

 private:
  // The button's events before its own processing; true swallows one.
  bool FilterEvent(QEvent& event);

  std::unique_ptr<WidgetEventHook> hook_;
};
