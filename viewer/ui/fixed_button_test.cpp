#include "viewer/ui/fixed_button.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QTest>

#include "platform/ui/dialog.h"
#include "viewer/ui/button_bitmaps.h"

namespace {

using namespace platform::ui;

// The layer's test window with a fixed button in place of its push button 12.
class ButtonDlg : public CDialog {
 public:
  ButtonDlg() : CDialog(9000, nullptr) {
    AddCommandHandler(12, [this] { ++commands; });
  }
  ~ButtonDlg() override { DestroyWindow(); }
  void DoDataExchange() override { BindControl(12, button); }
  CFixedButton button;
  int commands = 0;
};

// A double click arrives alone (as the window system of the design delivers it) or after the
// second press (as Qt delivers it); either way the two quick clicks give two commands.
TEST(FixedButtonUiTest, TwoQuickClicksGiveTwoCommands) {
  for (bool pressFirst : {false, true}) {
    ButtonDlg dlg;
    ASSERT_TRUE(dlg.Create(9000, nullptr));
    auto* widget = qobject_cast<QAbstractButton*>(dlg.button.GetWidget());
    ASSERT_TRUE(widget);
    QTest::mouseClick(widget, Qt::LeftButton);
    EXPECT_EQ(dlg.commands, 1);
    if (pressFirst) QTest::mousePress(widget, Qt::LeftButton);
    QTest::mouseDClick(widget, Qt::LeftButton);
    EXPECT_EQ(dlg.button.pressedByDoubleClick, 1);
    EXPECT_TRUE(widget->isDown());
    EXPECT_EQ(dlg.commands, 1);
    QTest::mouseRelease(widget, Qt::LeftButton);
    EXPECT_EQ(dlg.button.pressedByDoubleClick, 0);
    EXPECT_FALSE(widget->isDown());
    EXPECT_EQ(dlg.commands, 2) << pressFirst;
    QTest::mouseClick(widget, Qt::LeftButton);
    EXPECT_EQ(dlg.commands, 3);
  }
}

// The pictures replace the text; the pressed one shows while the button is down.
TEST(FixedButtonUiTest, ShowsItsPicturesUpAndPressed) {
  ButtonDlg dlg;
  ASSERT_TRUE(dlg.Create(9000, nullptr));
  auto* widget = qobject_cast<QAbstractButton*>(dlg.button.GetWidget());
  ASSERT_TRUE(widget);
  dlg.button.LoadBitmaps("BLEFTU", "BLEFTD");
  EXPECT_TRUE(widget->text().isEmpty());
  const QSize size = widget->iconSize();
  const QImage up = ButtonBitmap("BLEFTU", size.width(), size.height()).toImage();
  const QImage down = ButtonBitmap("BLEFTD", size.width(), size.height()).toImage();
  EXPECT_NE(up, down);
  EXPECT_TRUE(ButtonBitmap("BNONE", 10, 10).isNull());
  const auto shown = [&] { return widget->icon().pixmap(size).toImage(); };
  EXPECT_EQ(shown(), up);
  QTest::mousePress(widget, Qt::LeftButton);
  EXPECT_EQ(shown(), down);
  QTest::mouseRelease(widget, Qt::LeftButton);
  EXPECT_EQ(shown(), up);
  EXPECT_EQ(dlg.commands, 1);
}

}  // namespace
