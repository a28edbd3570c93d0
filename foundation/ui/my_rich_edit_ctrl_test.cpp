#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <map>

#include "foundation/appearance_settings.h"
#include "foundation/ui/appearance.h"
#include "foundation/ui/my_rich_edit_ctrl.h"
#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"
#include "platform/ui/qt_color.h"

namespace {

using namespace platform::ui;

class PaneDlg : public CDialog {
 public:
  explicit PaneDlg(bool applySize = false) : CDialog(9010, nullptr) {
    pane.SetApplySize(applySize);
    pane.SetPointSize(240);
  }
  ~PaneDlg() override { DestroyWindow(); }
  void DoDataExchange() override { BindControl(104, pane); }
  CMyRichEditCtrl pane;
};

std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

QTextCharFormat FormatAt(const CWnd& pane, int position) {
  QTextCursor c(qobject_cast<QTextEdit*>(pane.GetWidget())->document());
  c.setPosition(position + 1);  // the format of the character before the cursor
  return c.charFormat();
}

COLORREF Foreground(const QTextCharFormat& f) {
  return FromQColor(f.foreground().color());
}
COLORREF Background(const QTextCharFormat& f) {
  return FromQColor(f.background().color());
}

// Opens the pane's context menu and reads which items it offers enabled.
std::map<int, bool> ContextMenuStates(CMyRichEditCtrl& pane) {
  std::map<int, bool> states;
  QTimer::singleShot(0, [&] {
    for (int id : {33272, 33278, 33273, 33274, 33275, 33276, 33277})
      states[id] = pane.GetContextMenu()->IsMenuItemEnabled(id);
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  });
  pane.OnContextMenu(&pane, Point{50, 50});
  return states;
}

TEST(RichEditPaneUiTest, SubclassingAppliesTheFaceAndTheSizeOnlyWhenAsked) {
  for (bool applySize : {false, true}) {
    PaneDlg plain(applySize);
    int before = 0;
    {
      // The size the control had before subclassing, read from an unbound copy of the window.
      CDialog bare(9010, nullptr);
      ASSERT_TRUE(bare.Create(9010, nullptr));
      before = bare.Item<CRichEditCtrl>(104)->GetDefaultCharFormat().heightTwips;
    }
    ASSERT_TRUE(plain.Create(9010, nullptr));
    CharFormat f = plain.pane.GetDefaultCharFormat();
    EXPECT_EQ(f.face, "Courier New");
    EXPECT_EQ(f.heightTwips, applySize ? 240 : before) << applySize;
    ASSERT_NE(plain.pane.GetContextMenu(), nullptr);
  }
}

TEST(RichEditPaneUiTest, LogLinesCarryTheLocalTimeStampWhenAsked) {
  EXPECT_EQ(FormatLogTimestamp(LocalTime(2024, 3, 5, 7, 8, 9)), "[2024/03/05 07:08:09]: ");
  PaneDlg dlg;
  ASSERT_TRUE(dlg.Create(9010, nullptr));
  const std::time_t now = LocalTime(2031, 12, 31, 23, 59, 58);
  dlg.pane.SetClock([now] { return now; });
  dlg.pane.AppendLogLine("plain", false);
  EXPECT_EQ(dlg.pane.GetWindowText(), "plain\n");
  dlg.pane.AppendLogLine("one", true);
  dlg.pane.AppendLogLine("two", true);
  dlg.pane.AppendNewLine();
  EXPECT_EQ(dlg.pane.GetWindowText(),
            "plain\n[2031/12/31 23:59:58]: one\n[2031/12/31 23:59:58]: two\n\n");
}

TEST(RichEditPaneUiTest, ColouredTextKeepsTheDefaultTextColourOfTheFirstCall) {
  PaneDlg dlg;
  ASSERT_TRUE(dlg.Create(9010, nullptr));
  CMyRichEditCtrl& pane = dlg.pane;
  const COLORREF original = pane.GetDefaultCharFormat().textColor;
  pane.AppendColoredText("a", false, 0, false, CFE_BOLD);
  pane.AppendColoredText("b", true, 0x00FF00, true, CFE_ITALIC);
  QTextCharFormat a = FormatAt(pane, 0), b = FormatAt(pane, 1);
  EXPECT_EQ(Foreground(a), original);
  EXPECT_EQ(Background(a), 0xFFFFFFu);  // scheme 0
  EXPECT_TRUE(a.font().bold());
  EXPECT_EQ(Foreground(b), 0xFFFFFFu);
  EXPECT_EQ(Background(b), 0x00FF00u);
  EXPECT_TRUE(b.font().italic());
  EXPECT_FALSE(b.font().bold());

  AppearanceSettings black;
  black.colorScheme = 1;
  ApplyRichEditAppearance(&pane, 1, black);
  ASSERT_NE(pane.GetDefaultCharFormat().textColor, original);
  pane.AppendColoredText("c", false, 0, false, 0);
  QTextCharFormat c = FormatAt(pane, 2);
  EXPECT_EQ(Foreground(c), original);
  EXPECT_EQ(Background(c), 0x000000u);
}

TEST(RichEditPaneUiTest, ContextMenuOffersOnlyWhatThePaneCanDo) {
  PaneDlg dlg;
  ASSERT_TRUE(dlg.Create(9010, nullptr));
  CMyRichEditCtrl& pane = dlg.pane;
  QApplication::clipboard()->clear();
  auto empty = ContextMenuStates(pane);
  EXPECT_FALSE(empty[33277]) << "Select All";
  EXPECT_FALSE(empty[33275]) << "Paste";
  EXPECT_FALSE(empty[33274]) << "Copy";

  QApplication::clipboard()->setText("clip");
  pane.AppendLogLine("some text", false);
  auto filled = ContextMenuStates(pane);
  EXPECT_TRUE(filled[33277]);
  EXPECT_TRUE(filled[33275]);
  EXPECT_FALSE(filled[33273]) << "Cut without a selection";
  EXPECT_FALSE(filled[33272]) << "appends leave nothing to undo";

  pane.SendCommand(33277);
  int start = -1, end = -1;
  pane.GetSel(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, pane.GetTextLength());
  auto selected = ContextMenuStates(pane);
  EXPECT_TRUE(selected[33273]);
  EXPECT_TRUE(selected[33274]);
  EXPECT_TRUE(selected[33276]);
  pane.SendCommand(33276);
  EXPECT_EQ(pane.GetTextLength(), 0);
}

TEST(RichEditPaneUiTest, FreeFunctionsWorkOnAnyRichEditAndIgnoreOtherWindows) {
  CDialog dlg(9010, nullptr);
  ASSERT_TRUE(dlg.Create(9010, nullptr));
  CWnd* rich = dlg.GetDlgItem(104);
  AppendRichEditText(rich, "a");
  AppendRichEditLine(rich, "b");
  AppendRichEditText(rich, "c");
  EXPECT_EQ(rich->GetWindowText(), "ab\nc");
  SetRichEditFontConsolas(rich);
  SetRichEditFontSize(rich, 200);
  CharFormat f = static_cast<CRichEditCtrl*>(rich)->GetDefaultCharFormat();
  EXPECT_EQ(f.face, "Consolas");
  EXPECT_EQ(f.heightTwips, 200);

  CWnd* edit = dlg.GetDlgItem(106);
  AppendRichEditLine(edit, "x");
  SetRichEditFontSize(edit, 400);
  EXPECT_EQ(edit->GetWindowText(), "");
}

}  // namespace
