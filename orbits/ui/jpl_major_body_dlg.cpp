/*
 * Parses the Horizons answer once, in the constructor, and afterwards only filters the result:
 * each key released in a filter box empties the list and fills it again from entries_. Every row
 * carries the index of its entry as item data, so OnApplyTargetId still finds the right ID after
 * the rows were sorted.
 */
#include "orbits/ui/jpl_major_body_dlg.h"

#include "foundation/printf_text.h"
#include "foundation/ui/file_choosers.h"

using namespace platform::ui;

namespace {

constexpr int kNameLabel = 1326;
constexpr int kAliasLabel = 1327;
constexpr std::size_t kMostFilterChars = 511;

struct Column {
  const char* title;
  int width;
};
constexpr Column kColumns[] = {{"Num", 50}, {"Ident", 70}, {"Name", 250}, {"Alias", 120}};

}  // namespace

CJPLMajorBodyDlg::CJPLMajorBodyDlg(CWnd* parent, std::string_view answer, Apply apply)
    : CResizingDialog(kPlacementVersion, kTemplate, parent),
      entries_(ParseMajorBodyList(answer)),
      apply_(std::move(apply)) {
  AddCommandHandler(CMyJPLMajorBodyListCtrl::kApplyTargetId, [this] { OnApplyTargetId(); });
}

void CJPLMajorBodyDlg::DoDataExchange() {
  BindControl(kList, list_);
  BindControl(kNameFilter, nameFilter_);
  BindControl(kAliasFilter, aliasFilter_);
}

bool CJPLMajorBodyDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  int c = 0;
  for (const Column& column : kColumns) list_.InsertColumn(c++, column.title, column.width);
  list_.SetOwnerWindow(this);
  list_.SetEntries(entries_);
  nameFilter_.SetKeyUpCallback(this, &CJPLMajorBodyDlg::OnFilterKeyUp);
  aliasFilter_.SetKeyUpCallback(this, &CJPLMajorBodyDlg::OnFilterKeyUp);
  AddControl(kList, kStretch, kStretch, true);
  for (int id : {kNameFilter, kAliasFilter, kNameLabel, kAliasLabel})
    AddControl(id, kKeep, kMove, false);
  FillList();
  return true;
}

// A static function because the edit control calls it with the owner given to SetKeyUpCallback;
// the cast leads back to the dialog.
void CJPLMajorBodyDlg::OnFilterKeyUp(CWnd* owner, int, int, unsigned) {
  if (auto* self = dynamic_cast<CJPLMajorBodyDlg*>(owner)) self->FillList();
}

void CJPLMajorBodyDlg::FillList() {
  const std::string name = GetWindowTextNarrow(GetDlgItem(kNameFilter), kMostFilterChars);
  const std::string alias = GetWindowTextNarrow(GetDlgItem(kAliasFilter), kMostFilterChars);
  list_.DeleteAllItems();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    MajorBodyEntry& e = entries_[i];
    // Entries that fail a filter stay at -1, the others are numbered without gaps: if the second
    // of three fails, the rows are 0, -1, 1 and the first column shows 1 and 2.
    e.row = -1;
    if (!MajorBodyMatches(e, name, alias)) continue;
    e.row = list_.GetItemCount();
    const int row = list_.InsertItem(e.row, std::to_string(e.row + 1));
    list_.SetItemData(row, static_cast<std::intptr_t>(i));
    list_.SetItemText(row, 1, PrintfText("%i", e.numericId));
    list_.SetItemText(row, 2, e.name);
    list_.SetItemText(row, 3, e.alias);
  }
}

void CJPLMajorBodyDlg::OnApplyTargetId() {
  const int row = list_.GetNextItem(-1, LVNI_SELECTED);
  // Without a selected row the command does nothing.
  if (row < 0) return;
  const auto index = static_cast<std::size_t>(list_.GetItemData(row));
  if (index < entries_.size() && apply_) apply_(entries_[index].numericId);
}
