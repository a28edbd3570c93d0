/*
 * Shows the current photometry set as a list and carries out the commands on its selected rows.
 * Each row holds a bare pointer to an entry owned by the set, so the rows must be rebuilt whenever
 * entries are destroyed. Commands first turn the selection into marks on the entries, then work
 * through the set by those marks and have the Photometry Sets window refresh. Reactions to
 * selection changes, and the new selection after a delete, wait for short timers.
 */
#include "photometry/ui/photo_measurements_dlg.h"

#include <algorithm>
#include <fstream>

#include "foundation/checked_file_write.h"
#include "photometry/ui/photometry_dlg.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "platform/ui/menu.h"
#include "platform/ui/shell_open.h"
#include "resources/resource_tables.h"

using namespace platform::ui;

namespace {

constexpr int kContextMenuId = 480;
constexpr int kExportCsv = 32847, kMoveToNewSet = 33192, kViewCompStars = 33330, kDelete = 33081;
constexpr char kCsvFilter[] = "CSV files (*.csv)|*.csv|All Files (*.*)|*.*||";

PhotoEntry* EntryOf(const CListCtrl& list, int row) {
  return reinterpret_cast<PhotoEntry*>(list.GetItemData(row));
}

}  // namespace

constexpr int kListCommands[] = {kMoveToNewSet, kViewCompStars, kDelete};

CMyPhotoEntryListCtrl::CMyPhotoEntryListCtrl()
    : CContextMenuListCtrl(kContextMenuId, kListCommands) {}

void CMyPhotoEntryListCtrl::SetOwnerWindow(CPhotoMeasurementsDlg* owner) {
  owner_ = owner;
  SetCommandTarget(owner);
}

void CMyPhotoEntryListCtrl::UpdateContextMenu() {
  if (CMenu* popup = ContextMenu())
    popup->EnableMenuItem(kViewCompStars, owner_ && owner_->CanViewCompStars());
}

// The list passes a position, which KindAt turns into a column kind because hidden columns shift
// the positions. Where there is nothing to compare, the rows count as equal.
int CMyPhotoEntryListCtrl::OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) {
  const auto* a = reinterpret_cast<const PhotoEntry*>(data1);
  const auto* b = reinterpret_cast<const PhotoEntry*>(data2);
  const int kind = owner_ ? owner_->KindAt(column) : -1;
  if (!a || !b || kind < 0) return 0;
  return CompareMeasurementEntries(*a, *b, kind);
}

CPhotoMeasurementsDlg::CPhotoMeasurementsDlg(CWnd* parent)
    : CResizingDialog(kPlacementVersion, kTemplate, parent) {
  // Kind 0 gets no command, so the menu cannot hide it.
  for (int kind = 1; kind < kMeasurementColumnCount; ++kind)
    AddCommandHandler(MeasurementColumnCommand(kind), [this, kind] { ToggleColumn(kind); });
  AddCommandHandler(kExportCsv, [this] { OnExportCsv(); });
  AddCommandHandler(kDelete, [this] { OnDelete(); });
  AddCommandHandler(kMoveToNewSet, [this] { OnMoveToNewSet(); });
  AddCommandHandler(kViewCompStars, [this] { OnViewCompStars(); });
  // Selecting several rows can send many notifications. Those that arrive before the timer fires
  // share one update of the viewer.
  AddNotifyHandler(kList, LVN_ITEMCHANGED, [this] {
    selectionPending_ = true;
    SetTimer(kTimerSelection, 1);
  });
  AddMessageHandler(MSG_LIST_DELETE_KEY, [this](platform::Message& m) -> platform::LRESULT {
    if (m.wParam == 0) OnDelete();
    return 0;
  });
}

CPhotoMeasurementsDlg::~CPhotoMeasurementsDlg() = default;

// OnInitDialog replaces these defaults only if stored columns can be read, so this has to run
// before the window is initialised.
void CPhotoMeasurementsDlg::InitColumns() {
  columns_ = DefaultMeasurementColumns();
}

void CPhotoMeasurementsDlg::DoDataExchange() {
  BindControl(kList, list_);
}

bool CPhotoMeasurementsDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  list_.SetOwnerWindow(this);
  if (std::optional<MeasurementColumns> stored = ReadMeasurementColumns(MeasurementColumnsPath()))
    columns_ = std::move(*stored);
  BuildColumns();
  AddControl(kList, kStretch, kStretch, true);
  UpdateMenuChecks();
  return true;
}

void CPhotoMeasurementsDlg::OnDestroy() {
  KillTimer(kTimerSelection);
  KillTimer(kTimerRestore);
  CResizingDialog::OnDestroy();
}

void CPhotoMeasurementsDlg::OnTimer(int id) {
  if (id == kTimerSelection) return OnSelectionTimer();
  if (id == kTimerRestore) return OnRestoreTimer();
  CResizingDialog::OnTimer(id);
}

int CPhotoMeasurementsDlg::KindAt(int position) const {
  return position >= 0 && position < static_cast<int>(kindOfPosition_.size())
             ? kindOfPosition_[position]
             : -1;
}

// Expects a list without columns. kindOfPosition_ holds the shown kinds in order: with kinds 0 and
// 2 shown and 1 hidden it is {0, 2}, so position 1 means kind 2.
void CPhotoMeasurementsDlg::BuildColumns() {
  AssignColumnPositions(columns_);
  kindOfPosition_.clear();
  for (int kind = 0; kind < kMeasurementColumnCount; ++kind)
    if (columns_[kind].visible) kindOfPosition_.push_back(kind);
  for (int kind : kindOfPosition_)
    list_.InsertColumn(columns_[kind].position, columns_[kind].title, columns_[kind].width);
}

void CPhotoMeasurementsDlg::UpdateMenuChecks() {
  CMenu* menu = GetMenu();
  if (!menu) return;
  for (int kind = 1; kind < kMeasurementColumnCount; ++kind)
    menu->CheckMenuItem(MeasurementColumnCommand(kind), columns_[kind].visible);
}

void CPhotoMeasurementsDlg::ToggleColumn(int kind) {
  columns_[kind].visible = !columns_[kind].visible;
  // The row order, which sorting may have changed, exists only in the list, so the pointers are
  // collected before the rows are deleted.
  std::vector<PhotoEntry*> rows;
  for (int r = 0; r < list_.GetItemCount(); ++r) rows.push_back(EntryOf(list_, r));
  list_.DeleteAllItems();
  list_.DeleteAllColumns();
  BuildColumns();
  UpdateMenuChecks();
  WriteMeasurementColumns(MeasurementColumnsPath(), columns_);
  for (PhotoEntry* entry : rows) AddEntryRow(*entry);
}

// Appends at the end and numbers the row from 1. The number is stored before the cell texts are
// made from the entry, and each text is cut to 255 characters.
void CPhotoMeasurementsDlg::AddEntryRow(PhotoEntry& entry) {
  const int row = list_.GetItemCount();
  entry.rowNumber = row + 1;
  list_.InsertItem(row, "");
  list_.SetItemData(row, reinterpret_cast<std::intptr_t>(&entry));
  for (std::size_t position = 0; position < kindOfPosition_.size(); ++position)
    list_.SetItemText(row, static_cast<int>(position),
                      MeasurementCellText(entry, kindOfPosition_[position]).substr(0, 255));
}

void CPhotoMeasurementsDlg::ClearRows() {
  list_.DeleteAllItems();
}

std::vector<PhotoEntry*> CPhotoMeasurementsDlg::SelectedEntries() const {
  std::vector<PhotoEntry*> out;
  for (int r = 0; r < list_.GetItemCount(); ++r)
    if (list_.GetItemState(r, LVIS_SELECTED) & LVIS_SELECTED) out.push_back(EntryOf(list_, r));
  return out;
}

PhotoSet* CPhotoMeasurementsDlg::CurrentSet() const {
  CPhotometryDlg* sets = photometry ? photometry() : nullptr;
  return sets ? sets->Session().current : nullptr;
}

// Old marks are cleared first, or entries marked by an earlier command would be deleted or moved
// as well.
void CPhotoMeasurementsDlg::MarkSelection(PhotoSet& set) {
  for (auto& entry : set.entries) entry->marked = 0;
  for (PhotoEntry* entry : SelectedEntries()) entry->marked = 1;
}

void CPhotoMeasurementsDlg::OnExportCsv() {
  ChooserRequest request;
  request.kind = ChooserRequest::Kind::SaveFile;
  request.filter = kCsvFilter;
  const std::optional<std::string> chosen = Choose(request);
  if (!chosen) return;
  const std::string path = MeasurementCsvPath(*chosen);
  std::string text = std::string(MeasurementCsvHeader()) + "\r\n";
  // Lines follow the present row order, and the choice of shown columns plays no part in them.
  for (int r = 0; r < list_.GetItemCount(); ++r)
    if (PhotoEntry* entry = EntryOf(list_, r)) text += MeasurementCsvLine(*entry) + "\r\n";
  // A returned text means that writing failed; it is shown, and the offer to open the file is
  // skipped.
  if (const std::optional<std::string> failure = WriteWholeFile(
          path, text, "Could not open file for writing\r\nMake sure it is not already open.")) {
    platform::MessageBox(GetSafeHwnd(), *failure, "Error", platform::MB_OK);
    return;
  }
  if (platform::MessageBox(GetSafeHwnd(), "CSV file saved OK\r\nWould you like to open it?", "Info",
                           platform::MB_YESNO) == platform::IDYES)
    ShellOpen(path);
}

void CPhotoMeasurementsDlg::OnDelete() {
  PhotoSet* set = CurrentSet();
  if (!set) return;
  // Read before the erase, since row numbers change with the refresh. If rows 5 to 7 go, first is
  // 5 and row 4 is selected afterwards; for row 0, or with no selection, the result is 0.
  const int first = list_.GetNextItem(-1, LVNI_SELECTED);
  MarkSelection(*set);
  std::erase_if(set->entries, [](const auto& entry) { return entry->marked != 0; });
  // Must follow the erase directly, as the rows still point to the destroyed entries.
  photometry()->RefreshMeasurements();
  rowToSelect_ = std::max(first - 1, 0);
  SetTimer(kTimerRestore, 1);
}

void CPhotoMeasurementsDlg::OnRestoreTimer() {
  KillTimer(kTimerRestore);
  const int target = rowToSelect_;
  // This also covers a list that the delete has emptied.
  if (target >= list_.GetItemCount()) return;
  list_.SetItemState(target, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // Scrolling to the end and then up brings some rows above the target into view: for target 10
  // the rows 10, 9, 8, 7 and 6 are made visible in turn.
  list_.EnsureVisible(list_.GetItemCount() - 1);
  for (int row = target; row >= std::max(target - 4, 0); --row) list_.EnsureVisible(row);
}

void CPhotoMeasurementsDlg::OnMoveToNewSet() {
  PhotoSet* set = CurrentSet();
  if (!set) return;
  MarkSelection(*set);
  auto moved = std::make_unique<PhotoSet>(0);
  CopySetFields(*moved, *set);
  for (auto& entry : set->entries)
    if (entry->marked) moved->entries.push_back(std::move(entry));
  // Moving the entries out left null pointers behind. They have to go before the refresh, because
  // code such as MarkSelection dereferences every entry.
  std::erase(set->entries, nullptr);
  CPhotometryDlg* sets = photometry();
  sets->Session().sets.push_back(std::move(moved));
  sets->RefreshMeasurements();
}

void CPhotoMeasurementsDlg::OnViewCompStars() {
  PhotoSet* set = CurrentSet();
  if (!set || !viewCompStars) return;
  MarkSelection(*set);
  std::vector<PhotoEntry*> marked;
  // Walking the set rather than the list gives the entries in set order, whatever the list is
  // sorted by.
  for (auto& entry : set->entries)
    if (entry->marked) marked.push_back(entry.get());
  viewCompStars(marked);
}

void CPhotoMeasurementsDlg::OnSelectionTimer() {
  // Stopped first, so that one selection change leads to one update and not to repeated ones. With
  // nothing selected the viewer stays as it is.
  KillTimer(kTimerSelection);
  selectionPending_ = false;
  CPhotometryDlg* sets = photometry ? photometry() : nullptr;
  const std::vector<PhotoEntry*> selected = SelectedEntries();
  if (!sets || selected.empty()) return;
  const PhotoEntry& first = *selected.front();
  if (!first.obsRecord || !showInViewer) return;
  showInViewer(*first.obsRecord, sets->ListNeighboursInCurrentSet(*first.obsRecord));
}
