/*
 * Opens real message boxes through the installed handler and checks the title and icon seen on
 * screen. The box blocks its caller, so the inspection runs from a timer inside the box's own
 * event loop.
 */
#include "platform/ui/qt_message_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/message_box.h"
#include "tests/window_shot.h"

namespace {

using namespace platform;

// Keeps its empty values if no box was found, so the expectations then fail.
struct ShownBox {
  QString title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Reads the real box once it is up, takes its picture and answers with its default button.
ShownBox ShowAndRead(unsigned flags, const char* caption, const char* text, const char* shot) {
  ShownBox shown;
  // Has to be queued before MessageBox, which does not return until this callback has answered the
  // box.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (!box || !box->isVisible()) continue;
      shown = {box->windowTitle(), box->icon()};
      varnu::test::SaveWindowShot(*box, shot);
      box->defaultButton() ? box->defaultButton()->click() : box->reject();
    }
  });
  MessageBox({}, text, caption, flags);
  return shown;
}

TEST(MessageBoxUiTest, TheShownBoxHasTheQuestionOrErrorIcon) {
  MessageBoxHandler previous = SetMessageBoxHandler(nullptr);
  ui::InstallQtMessageBoxes();
  const ShownBox question =
      ShowAndRead(MB_YESNO, "Error",
                  "Observatory codes need to be updated\r\nWould you like to update them now?",
                  "message_box_question");
  // The caption passed in was "Error". Show copies the request's caption unchanged, so the title
  // was replaced before the handler ran.
  EXPECT_EQ(question.title, "Varnu");
  EXPECT_EQ(question.icon, QMessageBox::Question);
  const ShownBox error = ShowAndRead(MB_OK, "Error", "Please specify a path", "message_box_error");
  EXPECT_EQ(error.title, "Error");
  EXPECT_EQ(error.icon, QMessageBox::Critical);
  SetMessageBoxHandler(std::move(previous));
}

}  // namespace
