#pragma once
// CFixedButton: a push button that turns a double click into a second ordinary click, so that
// quick repeated clicks each give a command.

#include <QPixmap>
#include <memory>
#include <string_view>

#include "platform/ui/controls.h"

class QEvent;
class WidgetEventHook;

class CFixedButton : public platform::ui::CButton {
 public:
  CFixedButton();
  ~CFixedButton() override;

  int pressedByDoubleClick = 0;

  void PreSubclassWindow() override;
  // The button shows the pictures of these names, up and pressed, in place of its text.
  void LoadBitmaps(std::string_view up, std::string_view down);

 private:
  void ShowPressed(bool pressed);

  // The button's events before its own processing; true swallows one.
  bool FilterEvent(QEvent& event);

  std::unique_ptr<WidgetEventHook> hook_;
  QPixmap up_, down_;
};
