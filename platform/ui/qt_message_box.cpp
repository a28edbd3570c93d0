/*
 * Shows message box requests as modal Qt dialogs and answers with the matching dialog result id.
 * Installing registers Show as the handler; from then on a request's flags select the buttons, the
 * icon and the default. The button list serves twice, to fill the box and to translate the clicked
 * button back.
 */
#include "platform/ui/qt_message_box.h"

#include <QMessageBox>
#include <QPushButton>

#include "platform/message_box.h"
#include "platform/ui/wnd.h"

namespace platform::ui {
namespace {

struct ButtonSpec {
  QMessageBox::StandardButton button;
  int id;
};

// The order matters: the default button in the flags is an index into this list.
std::vector<ButtonSpec> ButtonsOf(unsigned flags) {
  using B = QMessageBox;
  switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {{B::Ok, IDOK}, {B::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
      return {{B::Abort, IDABORT}, {B::Retry, IDRETRY}, {B::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL:
      return {{B::Yes, IDYES}, {B::No, IDNO}, {B::Cancel, IDCANCEL}};
    case MB_YESNO:
      return {{B::Yes, IDYES}, {B::No, IDNO}};
    case MB_RETRYCANCEL:
      return {{B::Retry, IDRETRY}, {B::Cancel, IDCANCEL}};
    default:
      return {{B::Ok, IDOK}};
  }
}

QMessageBox::Icon IconOf(unsigned flags) {
  switch (flags & MB_ICONMASK) {
    case MB_ICONERROR:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONWARNING:
      return QMessageBox::Warning;
    case MB_ICONINFORMATION:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

int Show(const MessageBoxRequest& r) {
  CWnd* owner = CWnd::FromHandle(r.owner);
  QString text = QString::fromStdString(r.text);
  text.replace("\r\n", "\n");
  QMessageBox box(IconOf(r.flags), QString::fromStdString(r.caption), text, QMessageBox::NoButton,
                  owner ? owner->GetWidget() : nullptr);
  auto buttons = ButtonsOf(r.flags);
  for (const auto& b : buttons) box.addButton(b.button);
  // A masked value of 0x100 becomes index 1, the second button, which is No for MB_YESNO. An index
  // past the list sets no default.
  size_t def = (r.flags & MB_DEFMASK) >> 8;
  if (def < buttons.size()) box.setDefaultButton(buttons[def].button);
  auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
  for (const auto& b : buttons)
    if (b.button == clicked) return b.id;
  // Reached when exec returns something other than a listed button.
  return DefaultButton(r.flags);
}

}  // namespace

void InstallQtMessageBoxes() {
  SetMessageBoxHandler(Show);
}

}  // namespace platform::ui
