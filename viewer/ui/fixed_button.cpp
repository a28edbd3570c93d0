#include "viewer/ui/fixed_button.h"

#include <QAbstractButton>
#include <QMouseEvent>

#include "viewer/ui/widget_event_hook.h"

CFixedButton::CFixedButton() = default;
CFixedButton::~CFixedButton() = default;

void CFixedButton::PreSubclassWindow() {
  if (QWidget* widget = GetWidget())
    hook_ = std::make_unique<WidgetEventHook>(*widget,
                                              [this](QEvent& event) { return FilterEvent(event); });
}

bool CFixedButton::FilterEvent(QEvent& event) {
  auto* button = qobject_cast<QAbstractButton*>(GetWidget());
  const bool left =
      (event.type() == QEvent::MouseButtonDblClick || event.type() == QEvent::MouseButtonRelease) &&
      static_cast<QMouseEvent&>(event).button() == Qt::LeftButton;
  if (!button || !left) return false;
  if (event.type() == QEvent::MouseButtonDblClick) {
    button->setDown(true);
    pressedByDoubleClick = 1;
    return true;
  }
  if (pressedByDoubleClick == 1) {
    // Released first, so the button's own release makes no click of its own.
    button->setDown(false);
    pressedByDoubleClick = 0;
    if (platform::ui::CWnd* parent = GetParent(); parent && parent->IsWindow())
      parent->SendCommand(GetDlgCtrlID(), platform::ui::BN_CLICKED);
  }
  return false;
}
