/*
 * Runs dialogs, controls, menus and lists as live Qt widgets and checks how the window layer
 * responds to input, messages and timers. The dialogs are created with id 9000, and the tests
 * address their controls by number. HarnessDlg records commands, timer ids and message texts in
 * members that the tests read afterwards. Tests that need their own drawing or sorting bind a
 * CListCtrl subclass to control 17 instead. Dialogs are built anew for each test or case, so no
 * recorded state carries over.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <QAbstractItemView>

#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QResizeEvent>
#include <QTest>
#include <QTreeWidget>

#include "platform/ui/dialog.h"
#include "platform/ui/frame_widget.h"
#include "platform/ui/menu.h"
#include "tests/list_columns.h"

namespace {

using namespace platform::ui;

class HarnessDlg : public CDialog {
 public:
  HarnessDlg() : CDialog(9000, nullptr) {
    AddCommandHandler(12, [this] { ++presses; });
    // Keeps the text for the test and returns 7, a result the sending side can recognise.
    AddMessageHandler(0x8000 + 50, [this](platform::Message& m) {
      lastText = m.text.value_or("");
      return platform::LRESULT{7};
    });
  }
  // Destroys the window while this class's overrides and members still exist; from the base
  // destructor, virtual calls would no longer reach them.
  ~HarnessDlg() override { DestroyWindow(); }
  void OnTimer(int id) override { timerIds.push_back(id); }
  bool OnCommand(int id, int code) override {
    // Code 0 is BN_CLICKED. Notifications such as EN_CHANGE carry other codes and would otherwise
    // end up in the expected command lists. The call is still forwarded, so handlers added by id
    // keep running.
    if (code == 0) commands.push_back(id);
    return CDialog::OnCommand(id, code);
  }
  std::vector<int> commands;  // clicks and menu commands
  int presses = 0;
  std::string lastText;
  std::vector<int> timerIds;
};

TEST(WindowLayerUiTest, ControlsByIdTextsChecksAndCommands) {
  HarnessDlg dlg;
  ASSERT_TRUE(dlg.Create(9000, nullptr));
  dlg.SetDlgItemText(11, "42");
  EXPECT_EQ(dlg.GetDlgItemInt(11), 42);
  EXPECT_EQ(dlg.GetDlgItem(11)->GetClassName(), "Edit");
  EXPECT_EQ(dlg.GetDlgItem(17)->GetClassName(), "SysListView32");
  dlg.CheckRadioButton(14, 15, 15);
  EXPECT_EQ(dlg.GetCheckedRadioButton(14, 15), 15);
  QTest::mouseClick(dlg.GetDlgItem(14)->GetWidget(), Qt::LeftButton);
  EXPECT_EQ(dlg.GetCheckedRadioButton(14, 15), 14);  // clicking one clears the other
  QTest::mouseClick(dlg.GetDlgItem(12)->GetWidget(), Qt::LeftButton);
  // The mouse click above and this direct command end in the same handler, which is why two
  // presses are expected.
  dlg.SendCommand(12);
  EXPECT_EQ(dlg.presses, 2);
  EXPECT_FALSE(dlg.SendCommand(999));  // unknown ids are ignored
}

// Edit texts read as whole numbers the way a dialog reads them; a number past the int range
// is not read as the value it would wrap to.
TEST(WindowLayerUiTest, EditTextsReadAsWholeNumbers) {
  HarnessDlg dlg;
  ASSERT_TRUE(dlg.Create(9000, nullptr));
  // 4294967297 is 2^32 + 1 and would wrap to 1; -2147483649 would wrap to 2147483647. The
  // twenty-digit number does not fit 64 bits either.
  const struct {
    const char* text;
    int value;
    bool translated;
  } cases[] = {
      {" -7", -7, true},
      {"12 pixels", 12, true},
      {"", 0, false},
      {"abc", 0, false},
      {"2147483647", 2147483647, true},
      {"4294967297", 0, false},
      {"-2147483649", 0, false},
      {"99999999999999999999", 0, false},
  };
  for (const auto& c : cases) {
    dlg.SetDlgItemText(11, c.text);
    // Starts as the opposite of the expected flag, so the check fails if GetDlgItemInt leaves it
    // unwritten.
    bool translated = !c.translated;
    EXPECT_EQ(dlg.GetDlgItemInt(11, &translated), c.value) << c.text;
    EXPECT_EQ(translated, c.translated) << c.text;
  }
}

// Enter answers with the push button that has the focus, else with the default button (no
// command while that is disabled); Escape cancels, which hides a modeless window.
TEST(WindowLayerUiTest, EnterAndEscapeAnswerAsInAnyDialog) {
  struct Case {
    const char* name;
    int focusId;
    Qt::Key key;
    bool defaultDisabled;
    std::vector<int> commands;
    bool visibleAfter;
  };
  // Control 11 is the edit box, 12 a push button, 20 the multi-line editor and 21 the default
  // button.
  const Case cases[] = {
      {"Enter in an edit box", 11, Qt::Key_Return, false, {21}, true},
      {"keypad Enter in an edit box", 11, Qt::Key_Enter, false, {21}, true},
      {"Enter on a push button", 12, Qt::Key_Return, false, {12}, true},
      {"Enter while the default button is disabled", 11, Qt::Key_Return, true, {}, true},
      {"Enter in a multi-line editor", 20, Qt::Key_Return, false, {}, true},
      {"Escape", 11, Qt::Key_Escape, false, {IDCANCEL}, false},
  };
  for (const Case& c : cases) {
    // A new dialog for each case, because commands accumulate and Escape leaves the window hidden.
    HarnessDlg dlg;
    ASSERT_TRUE(dlg.Create(9000, nullptr));
    dlg.ShowWindow(SW_SHOWNORMAL);
    // Keyboard focus needs an active window; stopping here keeps an activation problem from
    // looking like a wrong command.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.GetWidget())) << c.name;
    dlg.GetDlgItem(21)->EnableWindow(!c.defaultDisabled);
    QWidget* focus = dlg.GetDlgItem(c.focusId)->GetWidget();
    focus->setFocus();
    QTest::keyClick(focus, c.key);
    EXPECT_EQ(dlg.commands, c.commands) << c.name;
    EXPECT_EQ(dlg.IsWindowVisible(), c.visibleAfter) << c.name;
  }
}

TEST(WindowLayerUiTest, MessagesPostedFromAWorkerReachTheHandler) {
  HarnessDlg dlg;
  ASSERT_TRUE(dlg.Create(9000, nullptr));
  platform::WindowHandle h = dlg.GetSafeHwnd();
  platform::LRESULT r = 0;
  // SendMessage holds the worker until the handler has answered on this thread. The loop below
  // must therefore process events before the join, or both threads would wait for each other.
  std::thread t(
      [&] { r = platform::SendMessage(h, platform::MakeTextMessage(0x8000 + 50, "hi")); });
  while (dlg.lastText.empty()) QApplication::processEvents();
  t.join();
  // Read only after the join, so the worker has finished writing it.
  EXPECT_EQ(r, 7);
  dlg.DestroyWindow();
  // The handle kept from before is now dead, and posting to it reports failure.
  EXPECT_FALSE(platform::IsWindow(h));
  EXPECT_FALSE(platform::PostMessage(h, platform::MakeMessage(0x8000 + 50)));
}

TEST(WindowLayerUiTest, TimersFireByIdUntilKilled) {
  HarnessDlg dlg;
  ASSERT_TRUE(dlg.Create(9000, nullptr));
  dlg.SetTimer(33, 1);
  // A loaded machine may hold the event loop back; wait for the first firing, not for a time.
  for (int i = 0; i < 1000 && dlg.timerIds.empty(); ++i) QTest::qWait(10);
  EXPECT_TRUE(dlg.KillTimer(33));
  // Counted after the kill, so firings up to that moment are included.
  size_t n = dlg.timerIds.size();
  ASSERT_GT(n, 0u);
  EXPECT_EQ(dlg.timerIds[0], 33);
  // Twenty milliseconds leave a 1 ms timer ample time to fire again if it were still running.
  QTest::qWait(20);
  EXPECT_EQ(dlg.timerIds.size(), n);
}

TEST(WindowLayerUiTest, MenuItemsByIdEnableCheckAndDeliverCommands) {
  auto menu = CMenu::CreateMenuBar(
      {MenuPopup("&File", {MenuItem("One", 100), MenuSeparator(), MenuItem("Two", 101)})});
  EXPECT_EQ(menu->GetMenuItemCount(), 1);
  EXPECT_EQ(menu->GetMenuString(0), "&File");
  CMenu* file = menu->GetSubMenu(0);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->GetMenuItemCount(), 3);
  // Position 1 is the separator, which reports id 0.
  EXPECT_EQ(file->GetMenuItemID(1), 0);
  EXPECT_TRUE(menu->EnableMenuItem(101, false));
  EXPECT_FALSE(menu->IsMenuItemEnabled(101));
  EXPECT_TRUE(menu->CheckMenuItem(100, true));
  EXPECT_TRUE(menu->IsMenuItemChecked(100));
  EXPECT_FALSE(menu->CheckMenuItem(555, true));
  // Without the separator, "Two" moves up from position 2 to 1.
  file->DeleteMenu(1);
  EXPECT_EQ(file->GetMenuItemID(1), 101);
}

// The frame outlives its menu bar (a destroyed window's frame is deleted later and may still
// get a resize from the window system): laid out again, it gives the client the whole height.
TEST(WindowLayerUiTest, AFrameWhoseMenuBarIsGoneLaysOutWithoutIt) {
  struct Case {
    const char* name;
    // A plain function pointer is enough since the lambdas below capture nothing.
    void (*dropMenu)(HarnessDlg&);
  };
  const Case cases[] = {
      {"menu removed", [](HarnessDlg& d) { d.SetMenu(nullptr); }},
      {"window destroyed", [](HarnessDlg& d) { d.DestroyWindow(); }},
  };
  for (const Case& c : cases) {
    HarnessDlg dlg;
    ASSERT_TRUE(dlg.Create(9000, nullptr));
    dlg.SetMenu(CMenu::CreateMenuBar({MenuPopup("&File", {MenuItem("One", 100)})}));
    dlg.ShowWindow(SW_SHOW);
    // A QPointer goes null if the frame is deleted, so the second assertion after dropMenu shows
    // that the frame is still there.
    QPointer<FrameWidget> frame = dynamic_cast<FrameWidget*>(dlg.GetWidget());
    ASSERT_TRUE(frame) << c.name;
    // Shows that the bar takes up height at first; otherwise the final check for 0 would prove
    // nothing.
    ASSERT_GT(frame->client()->y(), 0) << c.name;
    c.dropMenu(dlg);
    ASSERT_TRUE(frame) << c.name;
    QResizeEvent resize(frame->size() + QSize(10, 10), frame->size());
    // Delivered at once, without returning to the event loop, so a deferred deletion of the frame
    // cannot come in between.
    QApplication::sendEvent(frame.data(), &resize);
    EXPECT_EQ(frame->MenuBarHeight(), 0) << c.name;
    EXPECT_EQ(frame->client()->y(), 0) << c.name;
  }
}

// A size change the layer did not make reaches the sizing handler with the edge that moved;
// its correction is applied, and the layer's own moves and sizes never reach it.
TEST(WindowLayerUiTest, UserSizingReportsTheDraggedEdgeAndTakesTheCorrection) {
  struct SizingDlg : HarnessDlg {
    void OnSizing(int edge, Rect& rect) override {
      edges.push_back(edge);
      // Only the bottom is changed, so a dragged top or left side stays where the drag put it.
      rect.bottom = rect.top + 150;  // every drag ends 150 high
    }
    std::vector<int> edges;
  };
  SizingDlg dlg;
  ASSERT_TRUE(dlg.Create(9000, nullptr));
  dlg.ShowWindow(SW_SHOW);
  dlg.SetWindowPos(ZOrder::Keep, 100, 100, 300, 200, SWP_NOZORDER);
  dlg.MoveWindow(120, 110, 300, 200);
  EXPECT_TRUE(dlg.edges.empty());
  const struct {
    int dx0, dy0, dx1, dy1;  // the moves of the left, top, right and bottom sides
    int edge;
  } drags[] = {
      {-20, 0, 0, 0, WMSZ_LEFT},        {0, 0, 20, 0, WMSZ_RIGHT},
      {0, -20, 0, 0, WMSZ_TOP},         {0, 0, 0, 20, WMSZ_BOTTOM},
      {-20, -20, 0, 0, WMSZ_TOPLEFT},   {0, -20, 20, 0, WMSZ_TOPRIGHT},
      {-20, 0, 0, 20, WMSZ_BOTTOMLEFT}, {0, 0, 20, 20, WMSZ_BOTTOMRIGHT},
  };
  QWidget* frame = dlg.GetWidget();
  for (const auto& d : drags) {
    // Puts back the starting rectangle, as the previous drag left the window 150 high. The edges
    // are cleared after this call so that only the drag is counted.
    dlg.SetWindowPos(ZOrder::Keep, 100, 100, 300, 200, SWP_NOZORDER);
    dlg.edges.clear();
    // Changes the Qt widget directly, past the layer, as a user's drag would. For the top left
    // corner, -20 and -20 give x 80, y 80, width 320 and height 220; the handler then cuts the
    // height to 150.
    frame->setGeometry(100 + d.dx0, 100 + d.dy0, 300 - d.dx0 + d.dx1, 200 - d.dy0 + d.dy1);
    ASSERT_EQ(dlg.edges.size(), 1u) << d.edge;
    EXPECT_EQ(dlg.edges[0], d.edge);
    const Rect r = dlg.GetWindowRect();
    EXPECT_EQ(r.left, 100 + d.dx0) << d.edge;
    EXPECT_EQ(r.top, 100 + d.dy0) << d.edge;
    EXPECT_EQ(r.Width(), 300 - d.dx0 + d.dx1) << d.edge;
    EXPECT_EQ(r.Height(), 150) << d.edge;
  }
}

TEST(WindowLayerUiTest, ListRowsStateAndVisibleRange) {
  HarnessDlg dlg;
  ASSERT_TRUE(dlg.Create(9000, nullptr));
  dlg.ShowWindow(SW_SHOW);
  auto* list = dlg.Item<CListCtrl>(17);
  ASSERT_NE(list, nullptr);
  list->InsertColumn(0, "Name", 100);
  for (int i = 0; i < 50; ++i) list->InsertItem(i, "row " + std::to_string(i));
  EXPECT_EQ(list->GetItemCount(), 50);
  int page = list->GetCountPerPage();
  ASSERT_GT(page, 1);
  // The list must not fit on one page, or there would be nothing to scroll.
  ASSERT_LT(page, 50);
  list->EnsureVisible(49);
  // Scrolling down stops with the row at the bottom: with 20 rows to a page, the top index would
  // be 30.
  EXPECT_EQ(list->GetTopIndex(), 50 - page);
  list->EnsureVisible(10);
  // Scrolling up stops as soon as the row is the top one.
  EXPECT_EQ(list->GetTopIndex(), 10);
  list->SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(list->GetSelectedCount(), 1);
  // Starting from -1 includes row 0 in the search.
  EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 3);
}

// Whatever a list is given to show can be read whole: a shown column widens to its longest
// cell, set on insertion or later; a hidden column stays hidden.
TEST(WindowLayerUiTest, ListColumnsWidenToCellsTheyWouldCut) {
  HarnessDlg dlg;
  ASSERT_TRUE(dlg.Create(9000, nullptr));
  dlg.ShowWindow(SW_SHOW);
  auto* list = dlg.Item<CListCtrl>(17);
  ASSERT_NE(list, nullptr);
  list->InsertColumn(0, "No", 30);
  list->InsertColumn(1, "State", 60);
  // A width of 0 is what makes the column hidden.
  list->InsertColumn(2, "Hidden", 0);
  const std::string first = "/home/observer/nights/2024-01-14 north field of the comet";
  const std::string reason = "Failed (exit code 1): HandleCmdLine: Specified path is invalid";
  list->InsertItem(0, first);
  list->SetItemText(0, 1, "Done");
  list->InsertItem(1, "2");
  list->SetItemText(1, 1, reason);
  // The long text goes into the hidden column too, to show that it is not widened.
  list->SetItemText(1, 2, reason);
  auto* tree = qobject_cast<QTreeWidget*>(list->GetWidget());
  for (int c : {0, 1}) EXPECT_EQ(varnu::test::ElidedCells(*tree, c), std::vector<std::string>{});
  EXPECT_GT(list->GetColumnWidth(1), 60);
  EXPECT_EQ(list->GetColumnWidth(2), 0);
  list->SetItemText(1, 1, "Done");  // a shorter text keeps the width
  EXPECT_GE(list->GetColumnWidth(1),
            QFontMetrics(tree->font()).horizontalAdvance(QString::fromStdString(reason)));
  // A larger list font widens the columns to the cells already there.
  list->SetItemText(1, 1, reason);
  // The long text was put back first, so the larger font has a cell that needs more room than
  // before.
  list->SetFontHeight(19);
  for (int c : {0, 1}) EXPECT_EQ(varnu::test::ElidedCells(*tree, c), std::vector<std::string>{});
  EXPECT_EQ(list->GetColumnWidth(2), 0);
}

// Row 0 of the harness list drawn bold.
class BoldRowList : public CListCtrl {
 public:
  bool OnGetCellBold(int row, int) override { return row == 0; }
};

class BoldListDlg : public CDialog {
 public:
  BoldListDlg() : CDialog(9000, nullptr) {}
  ~BoldListDlg() override { DestroyWindow(); }
  // Ties the member to control 17, so that the list on screen asks this subclass for its bold
  // cells.
  void DoDataExchange() override { BindControl(17, list); }
  BoldRowList list;
};

TEST(WindowLayerUiTest, ListCellsAskForTheirBoldFont) {
  BoldListDlg dlg;
  ASSERT_TRUE(dlg.Create(9000, nullptr));
  dlg.ShowWindow(SW_SHOW);
  dlg.list.InsertColumn(0, "Name", 100);
  // Both rows hold the same text, so a difference in dark pixels comes from the font weight.
  for (int i = 0; i < 2; ++i) dlg.list.InsertItem(i, "WWWW");
  auto* view = qobject_cast<QAbstractItemView*>(dlg.list.GetWidget());
  ASSERT_NE(view, nullptr);
  // Taken from the viewport because visualRect gives viewport coordinates, which can then index
  // the picture directly.
  const QImage shot = view->viewport()->grab().toImage();
  // Counts the pixels of a row's cell darker than middle grey; bold strokes cover more of them.
  const auto dark = [&](int row) {
    const QRect r = view->visualRect(view->model()->index(row, 0));
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) n += qGray(shot.pixel(x, y)) < 128;
    return n;
  };
  EXPECT_GT(dark(0), dark(1));
}

// Rows sorted by their item data; item changes reaching the dialog are counted.
class DataSortList : public CListCtrl {
 public:
  // Gives 1, 0 or -1 without subtracting the values, which could overflow: 3 against 1 gives 1 - 0
  // = 1.
  int OnCompareItems(std::intptr_t a, std::intptr_t b, int) override { return (a > b) - (a < b); }
};

class SortListDlg : public CDialog {
 public:
  SortListDlg() : CDialog(9000, nullptr) {
    AddNotifyHandler(17, LVN_ITEMCHANGED, [this] { ++itemChanges; });
  }
  ~SortListDlg() override { DestroyWindow(); }
  void DoDataExchange() override { BindControl(17, list); }
  // Item data from the top row down, which is the order the user sees.
  std::vector<std::intptr_t> Order() const {
    std::vector<std::intptr_t> order;
    for (int row = 0; row < list.GetItemCount(); ++row) order.push_back(list.GetItemData(row));
    return order;
  }
  DataSortList list;
  int itemChanges = 0;
};

TEST(WindowLayerUiTest, SortingKeepsTheSelectionAndAClickOnTheSortedColumnReverses) {
  SortListDlg dlg;
  ASSERT_TRUE(dlg.Create(9000, nullptr));
  dlg.ShowWindow(SW_SHOW);
  dlg.list.InsertColumn(0, "A", 60);
  dlg.list.InsertColumn(1, "B", 60);
  for (std::intptr_t value : {3, 1, 2}) {
    const int row = dlg.list.InsertItem(dlg.list.GetItemCount(), std::to_string(value));
    dlg.list.SetItemData(row, value);
  }
  dlg.list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);  // 3
  dlg.list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);  // 2
  // Selecting the rows above may have counted as changes; from here only those caused by Sort are
  // measured.
  dlg.itemChanges = 0;
  dlg.list.Sort(0, true);
  EXPECT_EQ(dlg.Order(), (std::vector<std::intptr_t>{1, 2, 3}));
  EXPECT_EQ(dlg.list.GetSelectedCount(), 2);
  // The selected values 2 and 3 now sit in rows 1 and 2. Had the selection stayed with the row
  // numbers, row 0 would still be selected.
  EXPECT_FALSE(dlg.list.GetItemState(0, LVIS_SELECTED));
  EXPECT_EQ(dlg.itemChanges, 0);

  auto* header = qobject_cast<QTreeWidget*>(dlg.list.GetWidget())->header();
  const auto click = [&](int column) {
    // Five pixels into the section at half height. The click goes to the header's viewport, the
    // widget that receives its mouse events.
    const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
  };
  click(0);  // the sorted column reverses, also after a sort by the program
  EXPECT_EQ(dlg.Order(), (std::vector<std::intptr_t>{3, 2, 1}));
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
  click(1);  // another column starts ascending
  EXPECT_EQ(dlg.list.SortColumn(), 1);
  EXPECT_TRUE(dlg.list.SortAscending());
  // Column 0 was descending when it was left; coming back from column 1 it starts ascending again.
  click(0);
  EXPECT_EQ(dlg.Order(), (std::vector<std::intptr_t>{1, 2, 3}));
  EXPECT_EQ(header->sortIndicatorSection(), 0);
}

}  // namespace
