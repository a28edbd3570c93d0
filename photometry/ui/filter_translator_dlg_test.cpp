// The Filter Translator window as the star catalog settings open it: adding, removing by the
// chosen row, OK saving the table and rebuilding the program's translator, Cancel keeping it.

#include "photometry/ui/filter_translator_dlg.h"

#include <gtest/gtest.h>

#include "astrometry/ui/star_catalog_settings_dlg.h"
#include "photometry/filter_translator.h"
#include "shell/ui/test_program.h"
#include "tests/menu_choice.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"

namespace {

using namespace varnu::test;
using platform::ui::LVIS_SELECTED;

constexpr int kKeywords = 1324, kValue = 1180, kBand = 1696, kFilter = 1361, kRemove = 1050;
constexpr int kOptionsPage = 0, kMatchHeader = 1867, kTranslatorButton = 1871;

// Reaches the translator the way a user does, through the star catalog settings. If those do not
// open, dlg stays null and the tests stop at their first assertion.
struct Translator {
  Translator() {
    ChooseMenuItem(p.window, "&Settings", "&Star Catalog");
    CSettingsStarCatalogDlg* catalog = p.window.StarCatalogSettings();
    EXPECT_NE(catalog, nullptr);
    if (!catalog) return;
    platform::ui::CDialog& options = *catalog->Tab().Page(kOptionsPage);
    // The header match option is chosen first; the translator button is then expected to be
    // enabled.
    options.SendCommand(kMatchHeader);
    EXPECT_TRUE(options.GetDlgItem(kTranslatorButton)->IsWindowEnabled());
    PressButton(options, "Filter Translator...");
    dlg = p.window.FilterTranslatorWindow();
  }
  // band and filter are combo positions, not codes: band 5 ends up as 105 in the translator.
  void Add(const char* value, int band, int filter) {
    dlg->SetDlgItemText(kValue, value);
    dlg->Item<platform::ui::CComboBox>(kBand)->SetCurSel(band);
    dlg->Item<platform::ui::CComboBox>(kFilter)->SetCurSel(filter);
    PressButton(*dlg, "Add Entry");
  }
  // The Value column from top to bottom, so comparisons also test the row order.
  std::vector<std::string> Values() {
    std::vector<std::string> v;
    for (int r = 0; r < dlg->List().GetItemCount(); ++r) v.push_back(dlg->List().GetItemText(r, 1));
    return v;
  }
  // Members are built in this order and destroyed in reverse: the data directory and the box
  // recorder exist before the program starts and outlive it.
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  Program p;
  CFilterTranslatorDlg* dlg = nullptr;
};

TEST(FilterTranslatorDlgUiTest, TemplateTextsFit) {
  ScopedDataDir data;
  ExpectTemplateTextsFit(CFilterTranslatorDlg::kTemplate);
}

TEST(FilterTranslatorDlgUiTest, AddAndRemoveByTheChosenRowThenOkRebuildsTheTranslator) {
  Translator t;
  ASSERT_NE(t.dlg, nullptr);
  EXPECT_EQ(t.dlg->GetDlgItemText(kKeywords), "FILTER, FILTERS");
  // Nothing is stored in this data directory yet, so these are the defaults.
  EXPECT_EQ(t.Values(), (std::vector<std::string>{"U", "B", "V", "R", "I"}));
  EXPECT_EQ(t.dlg->List().GetItemText(1, 2), "(B) Blue");
  EXPECT_FALSE(t.dlg->GetDlgItem(kRemove)->IsWindowEnabled());

  // The value box is still empty, so this press has to be refused.
  PressButton(*t.dlg, "Add Entry");
  ASSERT_EQ(t.boxes.boxes().size(), 1u);
  EXPECT_EQ(t.boxes.boxes()[0].text, "Please specify a value for the filter keyword");
  t.Add("r", 5, 7);  // (r) Sloan r
  t.Add("V", 1, 2);  // a second row for V, after the first
  EXPECT_EQ(t.Values(), (std::vector<std::string>{"U", "B", "V", "R", "I", "r", "V"}));
  EXPECT_EQ(t.dlg->List().GetItemText(5, 2), "(r) Sloan r");
  EXPECT_EQ(t.dlg->List().GetItemText(5, 3), "(r) Sloan r");
  EXPECT_EQ(t.dlg->GetDlgItemText(kValue), "");

  // Rows 2 (B) and 7 (the second V): the chosen rows go, the first V stays.
  t.dlg->List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  // Rows count from 0: 6 is the last of U, B, V, R, I, r, V.
  t.dlg->List().SetItemState(6, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_TRUE(t.dlg->GetDlgItem(kRemove)->IsWindowEnabled());
  PressButton(*t.dlg, "Remove Selected");
  EXPECT_EQ(t.Values(), (std::vector<std::string>{"U", "V", "R", "I", "r"}));
  // Numbers are given afresh after a removal: r was 6 and is now 5.
  EXPECT_EQ(t.dlg->List().GetItemText(4, 0), "5");

  t.dlg->SetDlgItemText(kKeywords, "FILT, FILTER\r\nFILTERS");
  PressButton(*t.dlg, "OK");
  // Only the keywords of the first line are expected in the translator; FILTERS, after the line
  // break, is left out.
  EXPECT_EQ(t.p.main.filterTranslator.keywords(), (std::vector<std::string>{"FILT", "FILTER"}));
  EXPECT_EQ(t.p.main.filterTranslator.Translate("r").magBand, 105);
  // B was removed from the table, and -1 is the answer for a value without a row.
  EXPECT_EQ(t.p.main.filterTranslator.Translate("B").magBand, -1);
  FilterTable stored;
  ASSERT_TRUE(LoadFilterTable(stored));
  // Loaded into a fresh table, so this tests what OK wrote and not the window's copy.
  EXPECT_EQ(stored.UsedRowCount(), 5u);
  EXPECT_EQ(stored.Row(4).value, "r");
}

TEST(FilterTranslatorDlgUiTest, CancelAndRestoreDefaultsSaveNothing) {
  Translator t;
  ASSERT_NE(t.dlg, nullptr);
  t.Add("Clear", 0, 0);
  PressButton(*t.dlg, "Restore Defaults");
  // Five rows and not six: restoring drops the added "Clear".
  EXPECT_EQ(t.Values().size(), 5u);
  t.Add("Lum", 1, 0);
  PressButton(*t.dlg, "Cancel");
  FilterTable stored;
  // False means no table was stored, so neither restoring the defaults nor Cancel wrote one.
  EXPECT_FALSE(LoadFilterTable(stored));
  // The window edits its own copy, so the program's translator has not heard of "Lum".
  EXPECT_EQ(t.p.main.filterTranslator.Translate("Lum").magBand, -1);
}

}  // namespace
