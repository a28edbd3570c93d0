/*
 * Edits a table that maps filter keyword values to a magnitude band and a filter. Adding, removing
 * and restoring change the table first and then rebuild the list from it, so the list is only a
 * view. The keyword text is different: it stays in its edit box and enters the table on OK.
 */
#include "photometry/ui/filter_translator_dlg.h"

#include <string>
#include <vector>

#include "astrometry/catalog_bands.h"
#include "platform/message_box.h"

using namespace platform::ui;

namespace {

constexpr int kKeywords = 1324, kList = 1847, kValue = 1180, kBand = 1696, kFilter = 1361;
constexpr int kRestore = 1838, kAdd = 1869, kRemove = 1050, kCancel = 1009, kOk = 1002;
// The combo boxes are filled in code order, so a position plus the first code gives the code:
// position 5 is band 105.
constexpr int kFirstBand = 100, kBandCount = 12, kFirstFilter = 100, kFilterCount = 14;
constexpr std::size_t kMaxValue = 254, kMaxKeywordText = 2046;

struct Column {
  const char* title;
  int width;
};
constexpr Column kColumns[] = {{"Num", 50}, {"Value", 70}, {"MagBand", 140}, {"Filter", 140}};

}  // namespace

CFilterTranslatorDlg::CFilterTranslatorDlg(std::function<void(const FilterTable&)> apply,
                                           CWnd* parent)
    : CMyDialog(kPlacementVersion, kTemplate, parent), apply_(std::move(apply)) {
  AddCommandHandler(kRestore, [this] { RestoreDefaults(); });
  AddCommandHandler(kAdd, [this] { AddEntry(); });
  AddCommandHandler(kRemove, [this] { RemoveSelected(); });
  AddCommandHandler(kCancel, [this] { OnCancel(); });
  AddCommandHandler(kOk, [this] { OnOK(); });
  AddNotifyHandler(kList, LVN_ITEMCHANGED,
                   [this] { GetDlgItem(kRemove)->EnableWindow(list_.GetSelectedCount() > 0); });
}

void CFilterTranslatorDlg::DoDataExchange() {
  BindControl(kList, list_);
}

bool CFilterTranslatorDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  // The result is not checked: with nothing stored, the window opens on the default rows.
  LoadFilterTable(table_);
  int c = 0;
  for (const Column& column : kColumns) list_.InsertColumn(c++, column.title, column.width);
  SetDlgItemText(kKeywords, table_.KeywordText());
  auto* band = Item<CComboBox>(kBand);
  auto* filter = Item<CComboBox>(kFilter);
  for (int i = 0; i < kBandCount; ++i) band->AddString(GetCatalogBandName(kFirstBand + i));
  for (int i = 0; i < kFilterCount; ++i) filter->AddString(GetFilterName(kFirstFilter + i));
  ResetChoices();
  RefreshList();
  return true;
}

void CFilterTranslatorDlg::ResetChoices() {
  Item<CComboBox>(kBand)->SetCurSel(0);
  Item<CComboBox>(kFilter)->SetCurSel(0);
}

void CFilterTranslatorDlg::RefreshList() {
  list_.DeleteAllItems();
  int row = 0;
  for (std::size_t i = 0; i < kFilterTableRows; ++i) {
    const FilterTableRow r = table_.Row(i);
    // Unused table rows are skipped and row counts only shown ones, so the list has no gaps. With
    // table rows 0 and 2 in use, the list shows rows 0 and 1, numbered 1 and 2.
    if (!r.used) continue;
    list_.InsertItem(row, std::to_string(row + 1));
    list_.SetItemText(row, 1, r.value);
    list_.SetItemText(row, 2, GetCatalogBandName(r.magBand));
    list_.SetItemText(row, 3, GetFilterName(r.filter));
    ++row;
  }
  // Emptying the list dropped the selection, so the button is set again here.
  GetDlgItem(kRemove)->EnableWindow(list_.GetSelectedCount() > 0);
}

void CFilterTranslatorDlg::RestoreDefaults() {
  table_.SetDefaults();
  RefreshList();
  // Also replaces keywords typed but not yet taken into the table.
  SetDlgItemText(kKeywords, table_.KeywordText());
  SetDlgItemText(kValue, "");
  ResetChoices();
}

void CFilterTranslatorDlg::AddEntry() {
  const std::string value = GetDlgItemText(kValue).substr(0, kMaxValue);
  // Passes combo positions, not band or filter codes.
  const AddFilterResult result = AddFilterEntry(table_, value, Item<CComboBox>(kBand)->GetCurSel(),
                                                Item<CComboBox>(kFilter)->GetCurSel());
  if (result == AddFilterResult::kEmptyValue) {
    platform::MessageBox(GetSafeHwnd(), "Please specify a value for the filter keyword", "Error",
                         platform::MB_OK | platform::MB_ICONERROR);
    // Leaves before the refresh, so the list and the choices stay as they were.
    return;
  }
  RefreshList();
  // Scrolls to the last row, where a new entry appears.
  if (list_.GetItemCount() > 0) list_.EnsureVisible(list_.GetItemCount() - 1);
  SetDlgItemText(kValue, "");
}

void CFilterTranslatorDlg::RemoveSelected() {
  // By the list's rows, so that of two rows with one value the chosen one goes.
  std::vector<std::size_t> rows;
  // The search starts before row 0 and goes on from each hit. All rows are gathered before the
  // removal, because RefreshList empties the list and its selection.
  for (int row = list_.GetNextItem(-1, LVNI_SELECTED); row >= 0;
       row = list_.GetNextItem(row, LVNI_SELECTED))
    rows.push_back(static_cast<std::size_t>(row));
  RemoveFilterEntries(table_, rows);
  RefreshList();
}

void CFilterTranslatorDlg::OnOK() {
  // Has to come before saving and applying, so that both get the edited keywords.
  table_.SetKeywordText(GetDlgItemText(kKeywords).substr(0, kMaxKeywordText));
  SaveFilterTable(table_);
  if (apply_) apply_(table_);
  CMyDialog::OnOK();
}
