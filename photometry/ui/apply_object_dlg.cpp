/*
 * Lets the user search orbit records by number or name and pick one, and leaves the result in
 * chosenObject and applyMode. A search fills shown_ with pointers to the matching records, and
 * each list row carries an index into it. Selecting a row sets the object and mode 0; a new search
 * or a lost selection clears the object and goes back to mode 1. OK passes a chosen object to
 * WriteChosenObject.
 */
#include "photometry/ui/apply_object_dlg.h"

#include "foundation/printf_text.h"
#include "orbits/mpcorb.h"
#include "photometry/object_choice.h"
#include "platform/message_box.h"

using namespace platform::ui;

namespace {

constexpr int kNumber = 1324, kSearchNumber = 1125, kName = 1325, kSearchName = 1124, kList = 1544,
              kFromObject = 1646, kFromObservations = 1647, kCancel = 1041, kOk = 1002;
constexpr std::size_t kLongestEdit = 48;

struct Column {
  const char* title;
  int width;
};
constexpr Column kColumns[] = {{"", 40}, {"Number", 80}, {"Name", 120}, {"e", 60}, {"i", 60}};

}  // namespace

CApplyObjectDlg::CApplyObjectDlg(std::span<const OrbitRecord> records, CWnd* parent)
    : CDialog(kTemplate, parent), records_(records) {
  RegisterCommands();
}

void CApplyObjectDlg::RegisterCommands() {
  AddCommandHandler(kSearchNumber, [this] { SearchByNumber(); });
  AddCommandHandler(kSearchName, [this] { SearchByName(); });
  AddNotifyHandler(kList, LVN_ITEMCHANGED, [this] { OnSelectionChanged(); });
  AddCommandHandler(kFromObject, [this] { applyMode = 0; });
  AddCommandHandler(kFromObservations, [this] { applyMode = 1; });
  AddCommandHandler(kOk, [this] { OnOK(); });
  AddCommandHandler(kCancel, [this] { OnCancel(); });
  AddMessageHandler(kMsgDatabaseLoaded, [this](platform::Message& m) -> platform::LRESULT {
    // Any result other than 2 is reported to the user as a failed load.
    if (m.lParam != 2) ErrorBox("Unable to load known objects");
    return 0;
  });
}

void CApplyObjectDlg::DoDataExchange() {
  BindControl(kList, list_);
}

bool CApplyObjectDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  int c = 0;
  for (const Column& column : kColumns) list_.InsertColumn(c++, column.title, column.width);
  SetDlgItemText(kNumber, numberText);
  SetDlgItemText(kName, nameText);
  // An object already held when the dialog opens keeps this choice available.
  GetDlgItem(kFromObject)->EnableWindow(chosenObject.has_value());
  ShowRadios();
  if (database_) {
    // Set before the load starts, so that its message has a window to go to. Orbits already in
    // memory are not loaded again.
    database_->SetNotifyWindow(GetSafeHwnd());
    if (database_->orbits().empty()) database_->StartLoad(false);
  }
  return true;
}

// A database takes precedence over the span given to the constructor. It is asked again at each
// search, so orbits loaded meanwhile are found.
std::span<const OrbitRecord> CApplyObjectDlg::Records() const {
  return database_ ? std::span<const OrbitRecord>(database_->orbits()) : records_;
}

void CApplyObjectDlg::ReadEdits() {
  numberText = GetDlgItemText(kNumber).substr(0, kLongestEdit);
  nameText = GetDlgItemText(kName).substr(0, kLongestEdit);
}

void CApplyObjectDlg::ErrorBox(const char* text) {
  platform::MessageBox(GetSafeHwnd(), text, "Error");
}

void CApplyObjectDlg::SearchByNumber() {
  ReadEdits();
  if (numberText.empty()) return ErrorBox("Please specify an object number");
  const int number = ParseObjectNumber(numberText);
  if (number <= 0) return ErrorBox("Invalid object number");
  ShowMatches(FindObjectsByNumber(Records(), number));
}

void CApplyObjectDlg::SearchByName() {
  ReadEdits();
  if (nameText.empty()) return ErrorBox("Please specify an object name");
  ShowMatches(FindObjectsByName(Records(), nameText));
}

void CApplyObjectDlg::ShowMatches(std::span<const OrbitRecord* const> matches) {
  // Only pointers are copied, so the records must stay in place while the list shows them.
  shown_.assign(matches.begin(), matches.end());
  list_.DeleteAllItems();
  for (std::size_t k = 0; k < shown_.size(); ++k) {
    const OrbitRecord& r = *shown_[k];
    const int row =
        list_.InsertItem(static_cast<int>(k), PrintfText("%i", static_cast<int>(k) + 1));
    list_.SetItemText(row, 1, r.numberText);
    list_.SetItemText(row, 2, r.name);
    list_.SetItemText(row, 3, PrintfText("%.3f", r.eccentricity));
    list_.SetItemText(row, 4, PrintfText("%.3f", r.inclination));
    // The row carries the index from 0, while its first column shows a count from 1.
    list_.SetItemData(row, static_cast<std::intptr_t>(k));
  }
  // The new list has no selection, so an earlier choice is dropped even when nothing matched.
  ResetChoice();
}

void CApplyObjectDlg::ResetChoice() {
  GetDlgItem(kFromObject)->EnableWindow(false);
  applyMode = 1;
  chosenObject.reset();
  ShowRadios();
}

void CApplyObjectDlg::OnSelectionChanged() {
  // Clearing first means that the early returns below leave no object and mode 1.
  ResetChoice();
  const int row = list_.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return;
  const auto index = static_cast<std::size_t>(list_.GetItemData(row));
  if (index >= shown_.size()) return;
  const OrbitRecord& r = *shown_[index];
  // The edits take the selected record's texts, so they agree with the choice and not with what
  // was searched for.
  numberText = CleanChoiceText(r.numberText);
  nameText = CleanChoiceText(r.name);
  SetDlgItemText(kNumber, numberText);
  SetDlgItemText(kName, nameText);
  GetDlgItem(kFromObject)->EnableWindow(true);
  applyMode = 0;
  chosenObject = r;
  ShowRadios();
}

void CApplyObjectDlg::ShowRadios() {
  CheckRadioButton(kFromObject, kFromObservations,
                   applyMode == 0 ? kFromObject : kFromObservations);
}

void CApplyObjectDlg::OnOK() {
  ReadEdits();
  // StoreCometName runs only if the write reported success. The dialog ends with IDOK in either
  // case, and also when no object was chosen.
  if (chosenObject && WriteChosenObject(*chosenObject)) StoreCometName(*chosenObject);
  EndDialog(IDOK);
}
