// Test entry: a QApplication on the offscreen platform, so window tests and engine tests share
// one executable per folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "platform/ui/app_dispatcher.h"
#include "platform/ui/qt_message_box.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  platform::ui::AppDispatcher dispatcher;
  return RUN_ALL_TESTS();
}
