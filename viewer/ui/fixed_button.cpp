/*
 * Makes the second press of a quick pair, which arrives as a double click, count as a click of its
 * own. FilterEvent sees the widget's events first: it swallows the double click, holds the button
 * down by hand and marks it in pressedByDoubleClick, and the next left release sends the parent
 * the command. ShowPressed keeps the picture in step, called from the button's signals and, as
 * setDown emits no pressed signal, from FilterEvent too.
 */
#include "viewer/ui/fixed_button.h"

#include <QAbstractButton>
#include <QMouseEvent>

#include "viewer/ui/button_bitmaps.h"
#include "viewer/ui/widget_event_hook.h"

CFixedButton::CFixedButton() = default;
// Defined here because destroying the unique_ptr needs the full WidgetEventHook type, which the
// header only declares.
CFixedButton::~CFixedButton() = default;

void CFixedButton::PreSubclassWindow() {
  if (QWidget* widget = GetWidget())
    hook_ = std::make_unique<WidgetEventHook>(*widget,
                                              [this](QEvent& event) { return FilterEvent(event); });
}

void CFixedButton::LoadBitmaps(std::string_view up, std::string_view down) {
  auto* button = qobject_cast<QAbstractButton*>(GetWidget());
  if (!button) return;
  // A 30 by 20 button gets 26 by 16 pictures.
  const QSize size = button->size() - QSize(4, 4);
  up_ = ButtonBitmap(up, size.width(), size.height());
  down_ = ButtonBitmap(down, size.width(), size.height());
  // Without an up picture the button keeps its text; if only the pressed one is missing, the up
  // picture stays while it is held.
  if (up_.isNull()) return;
  button->setText({});
  button->setIconSize(size);
  ShowPressed(false);
  QObject::connect(button, &QAbstractButton::pressed, button, [this] { ShowPressed(true); });
  QObject::connect(button, &QAbstractButton::released, button, [this] { ShowPressed(false); });
}

void CFixedButton::ShowPressed(bool pressed) {
  auto* button = qobject_cast<QAbstractButton*>(GetWidget());
  if (!button || up_.isNull()) return;
  button->setIcon(QIcon(pressed && !down_.isNull() ? down_ : up_));
}

bool CFixedButton::FilterEvent(QEvent& event) {
  auto* button = qobject_cast<QAbstractButton*>(GetWidget());
  // The type is tested first because the cast is valid only for mouse events.
  const bool left =
      (event.type() == QEvent::MouseButtonDblClick || event.type() == QEvent::MouseButtonRelease) &&
      static_cast<QMouseEvent&>(event).button() == Qt::LeftButton;
  if (!button || !left) return false;
  if (event.type() == QEvent::MouseButtonDblClick) {
    button->setDown(true);
    ShowPressed(true);
    pressedByDoubleClick = 1;
    return true;
  }
  if (pressedByDoubleClick == 1) {
    // Released first, so the button's own release makes no click of its own.
    button->setDown(false);
    ShowPressed(false);
    // Cleared before the command goes out, so a handler it runs finds the button at rest.
    pressedByDoubleClick = 0;
    if (platform::ui::CWnd* parent = GetParent(); parent && parent->IsWindow())
      parent->SendCommand(GetDlgCtrlID(), platform::ui::BN_CLICKED);
  }
  return false;
}
