#include "orbits/ui/link_results_dlg.h"

#include <cstdlib>

#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "orbits/link_merge.h"
#include "orbits/ui/repository_view_dlg.h"
#include "reports/obs_text_operations.h"
#include "reports/ui/existing_observations_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kList = 1145, kLinksCombo = 1361, kExcludeCheck = 1336, kQEdit = 1324,
              kRefresh = 1124;
constexpr int kViewA = 33040, kViewB = 33041, kViewCombined = 33042, kSaveCombined = 33047,
              kDelete = 33061;
constexpr int kSaveDelayMilliseconds = 1000;
constexpr std::size_t kMostEditChars = 1023;
constexpr int kMostLinksPerObject = 5;

struct Column {
  const char* title;
  int width;
};
constexpr Column kColumns[] = {{"Item", 50},
                               {"Object A", 100},
                               {"Object B", 100},
                               {"Residuals (Median)", 125},
                               {"Residuals (Max)", 100},
                               {"q", 80}};

void QLimitKeyUp(CWnd* owner, int, int, unsigned) {
  static_cast<CLinkResultsDlg*>(owner)->OnQLimitEdited();
}

std::string MergedPath() {
  return DataFolderFile(kMergedObsFile);
}

std::optional<std::string> Merge(const LinkResultRow& row) {
  return MergeLinkObservations(row.pathA, row.pathB, MergedPath());
}

// The merged set's object name as a file name may hold it; the row's number otherwise.
std::string RepositoryName(const std::string& merged, int listIndex) {
  std::string name;
  if (ReadFirstObsDesignation(merged, name) && IsRepositoryObjectName(name)) return name;
  return PrintfText("%05i", listIndex);
}

}  // namespace

CLinkResultsDlg::CLinkResultsDlg(CWnd* parent)
    : CBaseDialog(kPlacementVersionLinkResults, kTemplate, parent) {
  AddNotifyHandler(kLinksCombo, CBN_SELCHANGE, [this] { OnLinksPerObject(); });
  AddCommandHandler(kExcludeCheck, [this] { OnExcludeToggled(); });
  AddCommandHandler(kRefresh, [this] { OnRefreshButton(); });
  AddCommandHandler(kViewA, [this] { ViewFirstSelected(0); });
  AddCommandHandler(kViewB, [this] { ViewFirstSelected(1); });
  AddCommandHandler(kViewCombined, [this] { ViewFirstSelected(2); });
  AddCommandHandler(kSaveCombined, [this] { SaveCombinedToRepository(); });
  AddCommandHandler(kDelete, [this] { DeleteSelected(); });
  AddMessageHandler(MSG_LIST_DELETE_KEY, [this](platform::Message& m) -> platform::LRESULT {
    if (m.wParam == 0) DeleteSelected();
    return 0;
  });
}

CLinkResultsDlg::~CLinkResultsDlg() = default;

void CLinkResultsDlg::DoDataExchange() {
  CBaseDialog::DoDataExchange();
  BindControl(kList, list_);
  BindControl(kLinksCombo, linksPerObject_);
  BindControl(kQEdit, qLimit_);
}

bool CLinkResultsDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  list_.SetOwnerWindow(this);
  settings_ = LoadLinkResultsSettings();
  int c = 0;
  for (const Column& column : kColumns) list_.InsertColumn(c++, column.title, column.width);
  for (int n = 1; n <= kMostLinksPerObject; ++n) linksPerObject_.AddString(PrintfText("%i", n));
  linksPerObject_.SetCurSel(settings_.linksPerObject - 1);
  CheckDlgButton(kExcludeCheck, settings_.excludeLowQ ? 1 : 0);
  SetDlgItemText(kQEdit, PrintfText("%.2f", settings_.qLimit));
  qLimit_.SetKeyUpCallback(this, QLimitKeyUp);
  AddAnchor(kList, 0, 0, 100, 100);
  for (int id : {kLinksCombo, kExcludeCheck, kQEdit}) AddAnchor(id, 0, 100, 0, 0);
  AddAnchor(kRefresh, 100, 100, 0, 0);
  return true;
}

void CLinkResultsDlg::OnTimer(int id) {
  if (id != kTimerSaveQLimit) return CBaseDialog::OnTimer(id);
  KillTimer(kTimerSaveQLimit);
  Save();
}

void CLinkResultsDlg::AddRow(LinkResultRow row) {
  rows_.push_back(std::make_unique<LinkResultRow>(std::move(row)));
}

void CLinkResultsDlg::Refresh() {
  list_.DeleteAllItems();
  SortLinkRowsByMax(rows_);
  for (auto& row : rows_) {
    row->listIndex = -1;
    if (!IsLinkRowShown(*row, settings_)) continue;
    const int item = list_.GetItemCount();
    const std::vector<std::string> cells = LinkRowCells(*row, item + 1);
    list_.InsertItem(item, cells[0]);
    list_.SetItemData(item, reinterpret_cast<std::intptr_t>(row.get()));
    for (int column = 1; column < static_cast<int>(cells.size()); ++column)
      list_.SetItemText(item, column, cells[static_cast<std::size_t>(column)]);
    row->listIndex = item;
  }
}

std::vector<const LinkResultRow*> CLinkResultsDlg::ShownRows() const {
  std::vector<const LinkResultRow*> shown;
  for (int item = 0; item < list_.GetItemCount(); ++item)
    if (const LinkResultRow* row = RowOfItem(item)) shown.push_back(row);
  return shown;
}

LinkResultRow* CLinkResultsDlg::RowOfItem(int item) const {
  return reinterpret_cast<LinkResultRow*>(list_.GetItemData(item));
}

LinkResultRow* CLinkResultsDlg::FirstSelectedRow() const {
  const int item = list_.GetNextItem(-1, LVNI_SELECTED);
  return item < 0 ? nullptr : RowOfItem(item);
}

void CLinkResultsDlg::Save() {
  SaveLinkResultsSettings(settings_);
}

void CLinkResultsDlg::OnLinksPerObject() {
  settings_.linksPerObject = linksPerObject_.GetCurSel() + 1;
  Save();
  Refresh();
}

void CLinkResultsDlg::OnExcludeToggled() {
  settings_.excludeLowQ = !settings_.excludeLowQ;
  Save();
  Refresh();
  CheckDlgButton(kExcludeCheck, settings_.excludeLowQ ? 1 : 0);
}

void CLinkResultsDlg::ReadQLimit() {
  const std::string text = GetDlgItemText(kQEdit).substr(0, kMostEditChars);
  settings_.qLimit = std::strtod(text.c_str(), nullptr);
}

void CLinkResultsDlg::OnQLimitEdited() {
  ReadQLimit();
  SetTimer(kTimerSaveQLimit, kSaveDelayMilliseconds);
  Refresh();
}

void CLinkResultsDlg::OnRefreshButton() {
  ReadQLimit();
  Save();
  Refresh();
}

void CLinkResultsDlg::DeleteSelected() {
  for (int item = list_.GetNextItem(-1, LVNI_SELECTED); item >= 0;
       item = list_.GetNextItem(-1, LVNI_SELECTED)) {
    const LinkResultRow* row = RowOfItem(item);
    std::erase_if(rows_, [row](const auto& r) { return r.get() == row; });
    list_.DeleteItem(item);
  }
  Renumber();
}

void CLinkResultsDlg::Renumber() {
  for (int item = 0; item < list_.GetItemCount(); ++item) {
    list_.SetItemText(item, 0, PrintfText("%i", item + 1));
    if (LinkResultRow* row = RowOfItem(item)) row->listIndex = item;
  }
}

void CLinkResultsDlg::ViewFirstSelected(int which) {
  const LinkResultRow* row = FirstSelectedRow();
  if (!row || !viewFile) return;
  if (which == 0) return viewFile(row->pathA, false);
  if (which == 1) return viewFile(row->pathB, false);
  if (const auto merged = Merge(*row)) viewFile(*merged, false);
}

void CLinkResultsDlg::SaveCombinedToRepository() {
  std::string folder;
  if (!PickRepositoryFolder(this, folder)) return;
  for (int item : list_.SelectedRows()) {
    const LinkResultRow* row = RowOfItem(item);
    if (!row) continue;
    const auto merged = Merge(*row);
    if (!merged) continue;
    const std::string name = RepositoryName(*merged, row->listIndex);
    CopyFileNarrow(*merged, folder + PrintfText("/%05i_", row->listIndex) + name + ".txt", false);
  }
  CRepositoryViewDlg view(this);
  view.SetFolder(folder);
  view.viewFile = viewFile;
  view.DoModal();
}

ObsLineList CLinkResultsDlg::CollectObservations() {
  ObsLineList lines;
  for (const auto& row : rows_) {
    if (row->rank > settings_.linksPerObject) continue;
    if (const auto merged = Merge(*row)) ReadMergedObservations(*merged, row.get(), lines);
  }
  return lines;
}
