#pragma once
// Answers the modal window of class Dlg that a command opens, without blocking the test.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "platform/ui/wnd.h"

namespace varnu::test {

// The number of such windows seen (0 when the command opened none).
template <class Dlg>
int AnswerModal(platform::ui::CWnd& window, int command, const std::function<void(Dlg&)>& answer) {
  int opened = 0;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dlg = dynamic_cast<Dlg*>(platform::ui::CWnd::FromWidget(w));
          dlg && dlg->IsModal()) {
        ++opened;
        answer(*dlg);
      }
  });
  window.SendCommand(command);
  QApplication::processEvents();  // a command that opened nothing leaves the answer pending
  return opened;
}

}  // namespace varnu::test
