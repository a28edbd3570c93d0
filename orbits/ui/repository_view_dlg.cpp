#include "orbits/ui/repository_view_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kList = 1145, kOk = 1002, kCancel = 1041;
constexpr int kView = 33051, kViewOrbit = 33050;
constexpr std::size_t kPathMax = 4095;

struct Column {
  const char* title;
  int width;
};
constexpr Column kColumns[] = {{"Item", 50},       {"Filename", 400},      {"Num Obs", 70},
                               {"Arc (Days)", 80}, {"Date First Obs", 90}, {"Date Last Obs", 90}};

}  // namespace

CRepositoryViewDlg::CRepositoryViewDlg(CWnd* parent)
    : CResizingDialog(kPlacementVersion, kTemplate, parent) {
  AddCommandHandler(kOk, [this] { OnOK(); });
  AddCommandHandler(kCancel, [this] { OnCancel(); });
  AddCommandHandler(kView, [this] { ViewSelected(false); });
  AddCommandHandler(kViewOrbit, [this] { ViewSelected(true); });
  AddNotifyHandler(kList, LVN_ITEMCHANGED, [this] { SetTimer(kTimerSelection, 1); });
  AddNotifyHandler(kList, NM_DBLCLK, [this] { OnDoubleClick(); });
}

CRepositoryViewDlg::~CRepositoryViewDlg() = default;

void CRepositoryViewDlg::DoDataExchange() {
  BindControl(kList, list_);
}

bool CRepositoryViewDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  int c = 0;
  for (const Column& column : kColumns) list_.InsertColumn(c++, column.title, column.width);
  list_.SetOwnerWindow(this);
  AddControl(kList, kStretch, kStretch, true);
  for (int id : {kCancel, kOk}) AddControl(id, kMove, kMove, false);
  const bool select = mode_ == kSelectFile;
  SetWindowText(select ? "Select File" : "Items in Repository");
  SetDlgItemText(kOk, select ? "Select" : "Return");
  GetDlgItem(kCancel)->ShowWindow(select ? SW_SHOW : SW_HIDE);
  GetDlgItem(kOk)->EnableWindow(!select);
  FillItems();
  return true;
}

void CRepositoryViewDlg::FillItems() {
  list_.DeleteAllItems();
  items_ = FillRepositoryItems(folder_);
  list_.SetItems(items_);
  for (std::size_t index = 0; index < items_.size(); ++index) {
    const RepositoryItemCells cells = FormatRepositoryItem(items_[index]);
    const int row = list_.InsertItem(list_.GetItemCount(), cells.item);
    list_.SetItemData(row, static_cast<std::intptr_t>(index));
    const std::string* texts[] = {&cells.filename, &cells.count, &cells.arc, &cells.firstDate,
                                  &cells.lastDate};
    for (int column = 1; column <= 5; ++column) list_.SetItemText(row, column, *texts[column - 1]);
  }
}

void CRepositoryViewDlg::OnTimer(int id) {
  if (id != kTimerSelection) return CResizingDialog::OnTimer(id);
  KillTimer(kTimerSelection);
  UpdateOk();
}

void CRepositoryViewDlg::UpdateOk() {
  GetDlgItem(kOk)->EnableWindow(!list_.SelectedRows().empty() || mode_ == kBrowse);
}

void CRepositoryViewDlg::OnOK() {
  const std::vector<int> rows = list_.SelectedRows();
  if (!rows.empty()) chosenPath_ = list_.GetItemText(rows.front(), 1).substr(0, kPathMax);
  EndDialog(IDOK);
}

void CRepositoryViewDlg::OnDoubleClick() {
  if (list_.SelectedRows().empty()) return;
  if (mode_ == kSelectFile) return OnOK();
  ViewSelected(false);
}

void CRepositoryViewDlg::ViewSelected(bool computeOrbit) {
  const std::vector<int> rows = list_.SelectedRows();
  if (rows.size() != 1 || !viewFile) return;
  viewFile(list_.GetItemText(rows.front(), 1), computeOrbit);
}
