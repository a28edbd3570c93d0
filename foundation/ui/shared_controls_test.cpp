#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <filesystem>
#include <vector>

#include "foundation/ui/my_edit.h"
#include "foundation/ui/my_list_ctrl.h"
#include "foundation/ui/my_slider_ctrl.h"
#include "platform/ui/dialog.h"
#include "tests/test_support.h"

namespace {

using namespace platform::ui;

class ControlsDlg : public CDialog {
 public:
  ControlsDlg() : CDialog(9010, nullptr) {
    AddMessageHandler(MSG_LIST_DELETE_KEY, [this](platform::Message& m) {
      deleteKeyLists.push_back(m.lParam);
      return platform::LRESULT{0};
    });
  }
  ~ControlsDlg() override { DestroyWindow(); }
  void DoDataExchange() override {
    BindControl(101, mfcList);
    BindControl(102, regList);
    BindControl(106, edit);
    BindControl(107, slider);
  }

  CMyListCtrlMFC mfcList;
  CMyListCtrlReg regList;
  CMyEdit edit;
  CMySliderCtrl slider;
  std::vector<platform::LPARAM> deleteKeyLists;
  std::vector<int> keysUp;
  std::vector<Point> doubleClicks;
};

void FillRows(CListCtrl& list, int rows) {
  list.InsertColumn(0, "Name", 100);
  for (int i = 0; i < rows; ++i) list.InsertItem(i, "row " + std::to_string(i));
}

std::vector<int> SelectedRows(const CListCtrl& list) {
  std::vector<int> rows;
  for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED))
    rows.push_back(i);
  return rows;
}

platform::LPARAM HandleValue(const CWnd& window) {
  return static_cast<platform::LPARAM>(window.GetSafeHwnd().value);
}

struct ShownDlg : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(dlg.Create(9010, nullptr));
    dlg.ShowWindow(SW_SHOW);
  }
  ControlsDlg dlg;
};

using SharedControlsUiTest = ShownDlg;

TEST_F(SharedControlsUiTest, SelectRowSelectsOnlyThatRowWithUpToFourRowsAbove) {
  auto check = [](auto& list) {
    FillRows(list, 200);
    list.SetItemState(7, LVIS_SELECTED, LVIS_SELECTED);
    list.SelectRow(2);
    EXPECT_EQ(list.GetTopIndex(), 0);
    EXPECT_EQ(SelectedRows(list), std::vector<int>{2});
    list.SelectRow(30);
    EXPECT_EQ(list.GetTopIndex(), 26);
    EXPECT_EQ(SelectedRows(list), std::vector<int>{30});
    list.SelectRow(200);
    list.SelectRow(-1);
    EXPECT_EQ(SelectedRows(list), std::vector<int>{30});
    EXPECT_EQ(list.GetTopIndex(), 26);
  };
  check(dlg.mfcList);
  check(dlg.regList);
}

TEST_F(SharedControlsUiTest, CtrlASelectsEveryRowEvenInASingleSelectionList) {
  for (CListCtrl* list : std::vector<CListCtrl*>{&dlg.mfcList, &dlg.regList}) {
    FillRows(*list, 5);
    QTest::keyClick(list->GetWidget(), Qt::Key_A);
    EXPECT_EQ(list->GetSelectedCount(), 0);
    QTest::keyClick(list->GetWidget(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(list->GetSelectedCount(), 5);
  }
}

TEST_F(SharedControlsUiTest, DeleteWithoutAltPostsTheListToItsParent) {
  struct Case {
    CListCtrl* list;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool posts;
  };
  const Case cases[] = {
      {&dlg.mfcList, Qt::Key_Delete, Qt::NoModifier, true},
      {&dlg.regList, Qt::Key_Delete, Qt::NoModifier, true},
      {&dlg.mfcList, Qt::Key_Delete, Qt::AltModifier, false},
      {&dlg.regList, Qt::Key_Delete, Qt::AltModifier, false},
      {&dlg.mfcList, Qt::Key_Backspace, Qt::NoModifier, false},
  };
  for (const Case& c : cases) {
    dlg.deleteKeyLists.clear();
    QTest::keyClick(c.list->GetWidget(), c.key, c.modifiers);
    QApplication::processEvents();
    std::vector<platform::LPARAM> expected;
    if (c.posts) expected.push_back(HandleValue(*c.list));
    EXPECT_EQ(dlg.deleteKeyLists, expected) << "list " << c.list->GetDlgCtrlID();
  }
}

TEST_F(SharedControlsUiTest, EditReportsKeyUpsOnlyWithOwnerAndCallback) {
  auto record = [](CWnd* owner, int key, int, unsigned) {
    static_cast<ControlsDlg*>(owner)->keysUp.push_back(key);
  };
  QWidget* edit = dlg.edit.GetWidget();
  QTest::keyClick(edit, Qt::Key_1);
  dlg.edit.SetKeyUpCallback(nullptr, record);
  QTest::keyClick(edit, Qt::Key_2);
  dlg.edit.SetKeyUpCallback(&dlg, record);
  QTest::keyClick(edit, Qt::Key_3);
  EXPECT_EQ(dlg.keysUp, std::vector<int>{'3'});
  EXPECT_EQ(dlg.GetDlgItemText(106), "123");
}

TEST_F(SharedControlsUiTest, SliderReportsDoubleClicksToItsOwner) {
  QWidget* slider = dlg.slider.GetWidget();
  QTest::mouseDClick(slider, Qt::LeftButton, {}, QPoint(5, 6));
  dlg.slider.SetDblClkCallback(&dlg, [](CWnd* owner, unsigned, Point p) {
    static_cast<ControlsDlg*>(owner)->doubleClicks.push_back(p);
  });
  QTest::mouseDClick(slider, Qt::LeftButton, {}, QPoint(7, 8));
  EXPECT_EQ(dlg.doubleClicks, (std::vector<Point>{{7, 8}}));
}

TEST_F(SharedControlsUiTest, ColumnWidthsRoundTripThroughTheirFile) {
  varnu::test::ScopedDataDir data;
  CListCtrl& list = dlg.regList;
  list.InsertColumn(0, "A", 40);
  list.InsertColumn(1, "B", 55);
  list.InsertColumn(2, "C", 70);
  ASSERT_TRUE(SaveListColumnWidths(list, "IMG_MGR"));
  auto path = data.path() / "prefs_list_ctrl" / "list_IMG_MGR.dat";
  {
    std::vector<unsigned char> expected = {0xff, 0xff, 1,  0, 3, 0, 0,  0, 40, 0,
                                           0,    0,    55, 0, 0, 0, 70, 0, 0,  0};
    EXPECT_EQ(varnu::test::ReadFileBytes(path), expected);
  }
  for (int c = 0; c < 3; ++c) list.SetColumnWidth(c, 20);
  ASSERT_TRUE(LoadListColumnWidths(list, "IMG_MGR"));
  EXPECT_EQ(list.GetColumnWidth(0), 40);
  EXPECT_EQ(list.GetColumnWidth(1), 55);
  EXPECT_EQ(list.GetColumnWidth(2), 70);
}

TEST_F(SharedControlsUiTest, ColumnWidthsAreNotWrittenOrReadOutsideTheirRules) {
  varnu::test::ScopedDataDir data;
  EXPECT_FALSE(SaveListColumnWidths(dlg.mfcList, "EMPTY"));  // no columns
  EXPECT_FALSE(std::filesystem::exists(data.path() / "prefs_list_ctrl" / "list_EMPTY.dat"));

  CListCtrl& list = dlg.regList;
  list.InsertColumn(0, "A", 40);
  list.InsertColumn(1, "B", 55);
  EXPECT_FALSE(SaveListColumnWidths(list, "../escape"));
  std::filesystem::create_directories(data.path() / "prefs_list_ctrl");
  auto path = data.path() / "prefs_list_ctrl" / "list_X.dat";
  const std::vector<std::vector<unsigned char>> ignored = {
      {0x00, 0x00, 2, 0, 2, 0, 0, 0, 90, 0, 0, 0, 90, 0, 0, 0},               // another version
      {0xff, 0xff, 1, 0, 3, 0, 0, 0, 90, 0, 0, 0, 90, 0, 0, 0, 90, 0, 0, 0},  // 3 columns
      {0xff, 0xff, 1, 0, 2, 0, 0, 0, 90, 0, 0, 0},                            // short
      {0xff, 0xff, 1, 0},
  };
  for (const auto& bytes : ignored) {
    varnu::test::WriteFileBytes(path, bytes);
    EXPECT_FALSE(LoadListColumnWidths(list, "X"));
    EXPECT_EQ(list.GetColumnWidth(0), 40);
    EXPECT_EQ(list.GetColumnWidth(1), 55);
  }
}

}  // namespace
