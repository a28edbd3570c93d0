#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QTreeWidget>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/appearance_settings.h"
#include "foundation/ui/appearance.h"
#include "foundation/ui/my_list_ctrl.h"
#include "foundation/ui/my_rich_edit_ctrl.h"
#include "platform/ui/dialog.h"
#include "platform/ui/qt_color.h"
#include "tests/test_support.h"

namespace {

using namespace platform::ui;

class ThemedDlg : public CDialog {
 public:
  ThemedDlg() : CDialog(9010, nullptr) {}
  ~ThemedDlg() override { DestroyWindow(); }
  void DoDataExchange() override {
    BindControl(101, mfcList);
    BindControl(102, regList);
    BindControl(104, pane);
  }
  CListCtrl& plainList() { return *Item<CListCtrl>(103); }
  CMyListCtrlMFC mfcList;
  CMyListCtrlReg regList;
  CMyRichEditCtrl pane;
};

struct AppearanceUiTest : ::testing::Test {
  void SetUp() override { ASSERT_TRUE(dlg.Create(9010, nullptr)); }
  AppearanceSettings settings;
  ThemedDlg dlg;
};

TEST_F(AppearanceUiTest, ListBasesSwitchFromControlColoursToTheScheme) {
  settings.colorScheme = 1;
  settings.listFontHeight = 15;
  Appearance appearance(settings);
  for (CListCtrl* list : std::vector<CListCtrl*>{&dlg.mfcList, &dlg.regList}) {
    list->SetTextColor(0x123456);
    EXPECT_EQ(list->OnGetCellTextColor(0, 0), 0x123456u);
    EXPECT_EQ(list->OnGetCellBkColor(0, 0), 0xFFFFFFu);
    appearance.ApplyToList(list);
    EXPECT_EQ(list->OnGetCellTextColor(3, 1), 0xFFFFFFu);
    EXPECT_EQ(list->OnGetCellBkColor(3, 1), 0x000000u);
    EXPECT_EQ(list->GetBkColor(), 0x000000u);
    EXPECT_EQ(list->GetFontHeight(), 15);
    const ListCtrlBehaviour* behaviour = ListBehaviourOf(list);
    ASSERT_NE(behaviour, nullptr);
    EXPECT_TRUE(behaviour->HasOwnFont());
    EXPECT_FALSE(behaviour->UsesControlColours());
  }
}

TEST_F(AppearanceUiTest, OtherListsAndWindowsAreLeftAlone) {
  settings.colorScheme = 3;
  Appearance appearance(settings);
  CListCtrl& plain = dlg.plainList();
  const int fontHeight = plain.GetFontHeight();
  appearance.ApplyToList(&plain);
  appearance.ApplyToList(&dlg.pane);
  appearance.ApplyToList(nullptr);
  EXPECT_EQ(plain.GetBkColor(), 0xFFFFFFu);
  EXPECT_EQ(plain.OnGetCellTextColor(0, 0), 0x000000u);
  EXPECT_EQ(plain.GetFontHeight(), fontHeight);
  EXPECT_EQ(ListBehaviourOf(&plain), nullptr);
  EXPECT_EQ(dlg.pane.GetBackgroundColor(), 0xFFFFFFu);
}

TEST_F(AppearanceUiTest, SchemeOneCellsAreDrawnWhiteOnBlack) {
  dlg.ShowWindow(SW_SHOW);
  CListCtrl& list = dlg.mfcList;
  list.InsertColumn(0, "Name", 280);
  list.InsertItem(0, "WWWWWWWW");
  settings.colorScheme = 1;
  Appearance(settings).ApplyToList(&list);
  auto* tree = qobject_cast<QTreeWidget*>(list.GetWidget());
  QRect row = tree->visualItemRect(tree->topLevelItem(0));
  QImage image = tree->viewport()->grab().toImage();
  EXPECT_EQ(FromQColor(image.pixelColor(row.right() - 5, row.center().y())), 0x000000u);
  bool whiteText = false;
  for (int x = row.left(); x < row.left() + 100 && !whiteText; ++x)
    whiteText = FromQColor(image.pixelColor(x, row.center().y())) == 0xFFFFFFu;
  EXPECT_TRUE(whiteText);
}

TEST_F(AppearanceUiTest, RichEditModesColourSizeOrOnlyRepaint) {
  struct Case {
    int scheme;
    COLORREF background;
    COLORREF text;
  };
  const Case cases[] = {{0, 0xFFFFFF, 0x000000},
                        {1, 0x000000, 0xFFFFFF},
                        {2, 0x553929, 0xFFFFFF},
                        {4, 0x0000A0, 0xFFFFFF},
                        {7, 0xFF00FF, 0xFF00FF}};
  settings.textBoxFontSize = 12;
  for (const Case& c : cases) {
    settings.colorScheme = c.scheme;
    ApplyRichEditAppearance(&dlg.pane, 1, settings);
    CharFormat f = dlg.pane.GetDefaultCharFormat();
    EXPECT_EQ(dlg.pane.GetBackgroundColor(), c.background) << c.scheme;
    EXPECT_EQ(f.textColor, c.text) << c.scheme;
    EXPECT_EQ(f.heightTwips, 240);
  }
  auto* single = dlg.Item<CRichEditCtrl>(105);
  const int singleSize = single->GetDefaultCharFormat().heightTwips;
  settings.colorScheme = 1;
  ApplyRichEditAppearance(single, 1, settings);
  EXPECT_EQ(single->GetDefaultCharFormat().heightTwips, singleSize);
  EXPECT_EQ(single->GetBackgroundColor(), 0x000000u);

  settings.colorScheme = 3;
  ApplyRichEditAppearance(single, 2, settings);
  EXPECT_EQ(single->GetBackgroundColor(), 0x000000u);
  ApplyRichEditAppearance(&dlg.regList, 0, settings);
  EXPECT_EQ(dlg.regList.OnGetCellBkColor(0, 0), 0xA00000u);
}

TEST_F(AppearanceUiTest, EditsTakeTheSchemeColours) {
  settings.colorScheme = 7;
  Appearance appearance(settings);
  EXPECT_EQ(appearance.EditTextColor(), 0xFF00FFu);
  EXPECT_EQ(appearance.EditBkColor(), 0xFF00FFu);
  CWnd* edit = dlg.GetDlgItem(106);
  appearance.ApplyToEdit(edit);
  QPalette p = edit->GetWidget()->palette();
  EXPECT_EQ(FromQColor(p.color(QPalette::Text)), 0xFF00FFu);
  EXPECT_EQ(FromQColor(p.color(QPalette::Base)), 0xFF00FFu);
}

TEST_F(AppearanceUiTest, DisabledEditsLookDisabledInEveryScheme) {
  CWnd* edit = dlg.GetDlgItem(106);
  for (int scheme = 0; scheme <= 4; ++scheme) {
    settings.colorScheme = scheme;
    Appearance appearance(settings);
    appearance.ApplyToEdit(edit);
    QPalette p = edit->GetWidget()->palette();
    EXPECT_EQ(FromQColor(p.color(QPalette::Active, QPalette::Base)), appearance.EditBkColor());
    EXPECT_NE(p.color(QPalette::Disabled, QPalette::Base),
              p.color(QPalette::Active, QPalette::Base))
        << scheme;
    EXPECT_NE(p.color(QPalette::Disabled, QPalette::Text),
              p.color(QPalette::Active, QPalette::Text))
        << scheme;
  }
}

TEST(AppearanceTest, SchemeChangeRethemesSavesThenUpdatesTheMenu) {
  varnu::test::ScopedDataDir data;
  AppearanceSettings settings;
  Appearance appearance(settings);
  EXPECT_EQ(appearance.BackgroundBrush(), 0xFFFFFFu);
  std::vector<std::string> steps;
  const auto file = data.path() / "settings_appearance.dat";
  Appearance::ChangeHooks hooks{[&] {
                                  steps.push_back("retheme");
                                  EXPECT_EQ(settings.colorScheme, 2);
                                  EXPECT_EQ(appearance.BackgroundBrush(), 0x553929u);
                                  EXPECT_FALSE(std::filesystem::exists(file));
                                },
                                [&] {
                                  steps.push_back("menu");
                                  EXPECT_TRUE(std::filesystem::exists(file));
                                }};
  appearance.SetColorScheme(2, hooks);
  EXPECT_EQ(steps, (std::vector<std::string>{"retheme", "menu"}));
  EXPECT_EQ(LoadAppearanceSettings().colorScheme, 2);

  settings.listFontHeight = 16;
  appearance.Retheme({});
  EXPECT_EQ(LoadAppearanceSettings().listFontHeight, 16);
}

}  // namespace
