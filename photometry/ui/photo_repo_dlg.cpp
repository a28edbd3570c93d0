/*
 * Shows the entries of one repository folder and turns button, menu, double-click and Delete-key
 * commands into file operations there. List rows carry raw pointers into entries_, so
 * RefreshEntries rebuilds the vector and the rows together, and handlers reach an entry through
 * its row's data, which stays right after sorting. Selection changes go through short timers, so
 * the edit boxes follow the selection a moment later. Loading and saving are passed to the owning
 * CPhotometryDlg, which is also asked to close this window.
 */
#include "photometry/ui/photo_repo_dlg.h"

#include <algorithm>
#include <filesystem>

#include "foundation/printf_text.h"
#include "photometry/ui/photometry_dlg.h"
#include "platform/message_box.h"
#include "platform/ui/menu.h"
#include "platform/ui/shell_open.h"

using namespace platform::ui;

namespace {

constexpr int kTimerFolder = 21, kTimerEntries = 43;
constexpr int kContextMenu = 487;
constexpr int kListCommands[] = {CPhotoRepoDlg::kRename, CPhotoRepoDlg::kDelete};

// Compares instead of subtracting, because a difference of two distant values could overflow.
int Compare(long long a, long long b) {
  return a < b ? -1 : a > b ? 1 : 0;
}

}  // namespace

CMyPhotoRepoListCtrl::CMyPhotoRepoListCtrl() : CContextMenuListCtrl(kContextMenu, kListCommands) {}

// Both data values are RepoEntry pointers stored by RefreshEntries. A null on either side counts
// as a tie, and so does an unknown column.
int CMyPhotoRepoListCtrl::OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) {
  const auto* a = reinterpret_cast<const RepoEntry*>(data1);
  const auto* b = reinterpret_cast<const RepoEntry*>(data2);
  if (!a || !b) return 0;
  switch (column) {
    case 0:
      return Compare(a->rowNumber, b->rowNumber);
    case 1:
      return Compare(a->ident, b->ident);
    case 2: {
      // Bytes are compared as unsigned, so characters above 127 sort after ASCII whether or not
      // char is signed. Letter case counts here: "Zeta" comes before "alpha".
      const auto r = std::lexicographical_compare_three_way(
          a->name.begin(), a->name.end(), b->name.begin(), b->name.end(), [](char x, char y) {
            return static_cast<unsigned char>(x) <=> static_cast<unsigned char>(y);
          });
      return r < 0 ? -1 : r > 0 ? 1 : 0;
    }
    case 3:
      return Compare(a->setCount, b->setCount);
    default:
      return 0;
  }
}

// Rename works on exactly one entry, so it is greyed for none or several.
void CMyPhotoRepoListCtrl::UpdateContextMenu() {
  if (CMenu* popup = ContextMenu())
    popup->EnableMenuItem(CPhotoRepoDlg::kRename, GetSelectedCount() == 1);
}

CRenamePhotoEntryDlg::CRenamePhotoEntryDlg(std::string current, CWnd* parent)
    : CDialog(kTemplate, parent), name(std::move(current)) {
  AddCommandHandler(1002, [this] { OnOK(); });
  AddCommandHandler(1041, [this] { OnCancel(); });
}

bool CRenamePhotoEntryDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(1324, name);
  return true;
}

void CRenamePhotoEntryDlg::OnOK() {
  // Cuts the text to 255 bytes. An empty text returns before CDialog::OnOK, so the question stays
  // open and name keeps its old value.
  const std::string text = GetDlgItemText(1324).substr(0, 255);
  if (text.empty()) {
    platform::MessageBox(GetSafeHwnd(), "Please specify a name", "Error", platform::MB_OK);
    return;
  }
  name = text;
  CDialog::OnOK();
}

CPhotoRepoDlg::CPhotoRepoDlg(CPhotometryDlg& owner)
    : CBaseDialog(0x20000, kTemplate, &owner), owner_(owner) {
  AddCommandHandler(kAction, [this] { OnAction(); });
  AddCommandHandler(1041, [this] { OnCancel(); });
  AddCommandHandler(1958, [this] { AddFolder(); });
  AddCommandHandler(1957, [this] { OpenFolder(true); });
  AddCommandHandler(kOpenFolder, [this] { OpenFolder(false); });
  AddCommandHandler(57602, [this] { Close(); });
  AddCommandHandler(kRename, [this] { Rename(); });
  AddCommandHandler(kDelete, [this] { Delete(); });
  // One selection change can send several notifications, one row losing the state and another
  // gaining it. The timer lets the work run after that burst.
  AddNotifyHandler(kFolderList, LVN_ITEMCHANGED, [this] { SetTimer(kTimerFolder, 1); });
  AddNotifyHandler(kEntryList, LVN_ITEMCHANGED, [this] { SetTimer(kTimerEntries, 1); });
  // Copies the clicked entry's name into the edit box at once instead of waiting for the timer. In
  // save mode OnAction reads that box, so a double-click offers to overwrite the clicked entry.
  AddNotifyHandler(kEntryList, NM_DBLCLK, [this] {
    OnEntriesSelected();
    OnAction();
  });
  AddMessageHandler(MSG_LIST_DELETE_KEY, [this](platform::Message&) -> platform::LRESULT {
    Delete();
    return 0;
  });
}

void CPhotoRepoDlg::SetMode(Mode mode, bool addToExisting) {
  mode_ = mode;
  addToExisting_ = addToExisting;
  SetDlgItemText(kAction, mode == Mode::kLoad ? "Load" : "Save");
}

void CPhotoRepoDlg::DoDataExchange() {
  BindControl(kFolderList, folders_);
  BindControl(kEntryList, entryList_);
}

bool CPhotoRepoDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  folders_.InsertColumn(0, "Num", 50);
  folders_.InsertColumn(1, "Name", 250);
  int c = 0;
  // The column order is shared with the texts set in RefreshEntries and the cases in
  // OnCompareItems.
  for (const auto& [title, width] :
       {std::pair{"Num", 50}, {"Ident", 60}, {"Name", 240}, {"#Sets", 60}})
    entryList_.InsertColumn(c++, title, width);
  entryList_.SetOwnerWindow(this);
  AddAnchor(kEntryList, 0, 0, 100, 100);
  AddAnchor(1517, 0, 100, 0, 0);
  AddAnchor(kEntryEdit, 0, 100, 100, 0);
  for (int id : {1041, kAction}) AddAnchor(id, 100, 100, 0, 0);
  AddAnchor(kFolderList, 0, 0, 0, 100);
  for (int id : {1959, kFolderEdit, 1957, 1958}) AddAnchor(id, 0, 100, 0, 0);
  AddAnchor(kCurrentFolder, 0, 0, 100, 0);
  RefreshEntries();
  // Repeats the stored mode now that the button exists to take its text.
  SetMode(mode_, addToExisting_);
  RefreshFolders();
  if (CWnd* edit = GetDlgItem(kEntryEdit)) edit->SetFocus();
  // False tells the dialog code that the focus has been set here and must not be moved to the
  // first control.
  return false;
}

void CPhotoRepoDlg::OnTimer(int id) {
  // Timers repeat until killed, so each is stopped first and acts once per selection change.
  KillTimer(id);
  if (id == kTimerFolder) OnFolderSelected();
  if (id == kTimerEntries) OnEntriesSelected();
}

void CPhotoRepoDlg::OnCancel() {
  Close();
}

void CPhotoRepoDlg::Close() {
  owner_.CloseRepository();
}

bool CPhotoRepoDlg::Error(const std::string& text) {
  platform::MessageBox(GetSafeHwnd(), text, "Error", platform::MB_OK);
  return false;
}

void CPhotoRepoDlg::RefreshFolders() {
  // The names are kept as well as shown, because AddFolder checks a new name against them.
  folderNames_ = ListRepositoryFolders();
  folders_.DeleteAllItems();
  for (std::size_t i = 0; i < folderNames_.size(); ++i) {
    const int row = folders_.InsertItem(static_cast<int>(i), PrintfText("%i", int(i) + 1));
    folders_.SetItemText(row, 1, folderNames_[i]);
  }
}

void CPhotoRepoDlg::RefreshEntries() {
  entries_ = ScanRepositoryFolder(RepositoryFolderPath(folder_));
  entryList_.DeleteAllItems();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    RepoEntry& e = entries_[i];
    e.rowNumber = static_cast<std::int32_t>(i) + 1;
    const int row = entryList_.InsertItem(static_cast<int>(i), PrintfText("%i", e.rowNumber));
    entryList_.SetItemText(row, 1, PrintfText("%i", e.ident));
    entryList_.SetItemText(row, 2, e.name);
    entryList_.SetItemText(row, 3, PrintfText("%i", e.setCount));
    // The row points at an element of entries_, so adding or removing elements without rebuilding
    // the rows would leave them dangling.
    entryList_.SetItemData(row, reinterpret_cast<std::intptr_t>(&e));
  }
  // Rows were inserted in scan order, so a sort the user chose is applied again. After it, a row's
  // index no longer equals its index in entries_.
  if (entryList_.SortColumn() >= 0)
    entryList_.Sort(entryList_.SortColumn(), entryList_.SortAscending());
  SetDlgItemText(kCurrentFolder, folder_);
}

// Takes the first selected row. With none selected, as when a row is only deselected, the current
// folder and its entries stay.
void CPhotoRepoDlg::OnFolderSelected() {
  for (int row = 0; row < folders_.GetItemCount(); ++row)
    if (folders_.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) {
      folder_ = folders_.GetItemText(row, 1);
      SetDlgItemText(kFolderEdit, folder_);
      RefreshEntries();
      return;
    }
}

std::vector<int> CPhotoRepoDlg::SelectedRows() const {
  std::vector<int> rows;
  for (int row = 0; row < entryList_.GetItemCount(); ++row)
    if (entryList_.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) rows.push_back(row);
  return rows;
}

void CPhotoRepoDlg::OnEntriesSelected() {
  for (RepoEntry& e : entries_) e.marked = false;
  const std::vector<int> rows = SelectedRows();
  for (int row : rows) reinterpret_cast<RepoEntry*>(entryList_.GetItemData(row))->marked = true;
  // With nothing selected the edit box is left alone, so a name typed by the user survives a
  // deselection.
  if (!rows.empty())
    SetDlgItemText(kEntryEdit, reinterpret_cast<RepoEntry*>(entryList_.GetItemData(rows[0]))->name);
}

// In load mode a selection wins over the typed name, which is used only when no row is selected.
void CPhotoRepoDlg::OnAction() {
  if (mode_ == Mode::kSave) return Save();
  if (!SelectedRows().empty()) return LoadSelected();
  LoadByName();
}

void CPhotoRepoDlg::LoadSelected() {
  const std::string folder = RepositoryFolderPath(folder_);
  // The idents are copied out first, so the loading loop depends neither on the rows nor on
  // entries_.
  std::vector<std::int32_t> idents;
  for (int row : SelectedRows())
    idents.push_back(reinterpret_cast<RepoEntry*>(entryList_.GetItemData(row))->ident);
  for (std::int32_t ident : idents)
    owner_.LoadPhoFile(RepositoryEntryPath(folder, ident), ident, true, addToExisting_);
  Close();
}

void CPhotoRepoDlg::LoadByName() {
  const std::string name = GetDlgItemText(kEntryEdit);
  if (name.empty()) return (void)Error("Please specify a name for the entry");
  const RepoEntry* entry = FindRepositoryEntry(entries_, name);
  if (!entry) return (void)Error("No entry with that name could be found.");
  const std::int32_t ident = entry->ident;
  // The window closes only when the load succeeds; otherwise it stays for another choice.
  if (owner_.LoadPhoFile(RepositoryEntryPath(RepositoryFolderPath(folder_), ident), ident, true,
                         addToExisting_))
    Close();
}

void CPhotoRepoDlg::Save() {
  const std::string name = GetDlgItemText(kEntryEdit).substr(0, 255);
  if (name.empty()) return (void)Error("Please specify a name for the entry");
  const std::string folder = RepositoryFolderPath(folder_);
  // Scans the folder afresh instead of using entries_, so the name check and the next number
  // follow the files on disk now.
  const auto entries = ScanRepositoryFolder(folder);
  std::int32_t ident = NextRepositoryNumber(folder, entries);
  if (const RepoEntry* same = FindRepositoryEntry(entries, name)) {
    if (platform::MessageBox(GetSafeHwnd(), "An entry with that name already exists; overwrite?",
                             "Caution", platform::MB_YESNO) != platform::IDYES)
      return;
    // Overwriting reuses the number of the entry found. With 300 and 301 present a new name gets
    // 302, but a name matching entry 300 is written to 300 again.
    ident = same->ident;
  }
  std::error_code error;
  // A folder that already exists is no error here, and the error_code overload reports a failure
  // without throwing.
  std::filesystem::create_directories(folder, error);
  if (owner_.SavePhoFile(RepositoryEntryPath(folder, ident), name, ident, true)) Close();
}

void CPhotoRepoDlg::Rename() {
  const std::vector<int> rows = SelectedRows();
  if (rows.size() != 1) return;
  const auto* entry = reinterpret_cast<RepoEntry*>(entryList_.GetItemData(rows[0]));
  CRenamePhotoEntryDlg ask(entry->name, this);
  if (ask.DoModal() != platform::IDOK) return;
  // Wraps each other entry in a list of one to apply the same name matching as Save. The entry
  // itself is skipped, so changing only the case of its own name is allowed.
  for (const RepoEntry& other : entries_)
    if (&other != entry && FindRepositoryEntry({other}, ask.name))
      return (void)Error("Another entry with that name already exists");
  RenameRepositoryEntry(RepositoryEntryPath(RepositoryFolderPath(folder_), entry->ident), ask.name);
  RefreshEntries();
}

void CPhotoRepoDlg::Delete() {
  // Sets the marks from the selection right now, since the selection timer may still be pending
  // and the marks decide which files go.
  OnEntriesSelected();
  if (std::ranges::none_of(entries_, &RepoEntry::marked)) return;
  if (platform::MessageBox(GetSafeHwnd(),
                           "Are you sure you wish to delete the selected photometry datasets?",
                           "Caution", platform::MB_YESNO) != platform::IDYES)
    return;
  const std::string folder = RepositoryFolderPath(folder_);
  std::error_code error;
  for (const RepoEntry& e : entries_)
    if (e.marked) std::filesystem::remove(RepositoryEntryPath(folder, e.ident), error);
  // Scans again, so the list shows the files that are really left.
  RefreshEntries();
}

void CPhotoRepoDlg::AddFolder() {
  const std::string name = GetDlgItemText(kFolderEdit);
  // An empty refusal means the name is accepted. The edit box is cleared only after the folder is
  // created, so a refused name can be corrected.
  const std::string refusal = CheckRepositoryFolderName(name, folderNames_);
  if (!refusal.empty()) return (void)Error(refusal);
  if (!CreateRepositoryFolder(name)) return (void)Error("Could not create directory.");
  SetDlgItemText(kFolderEdit, "");
  RefreshFolders();
}

// With askWhenMissing, a root that is no directory brings a message and nothing is opened; without
// it the root goes straight to ShellOpen.
void CPhotoRepoDlg::OpenFolder(bool askWhenMissing) {
  const std::string root = RepositoryRoot();
  std::error_code error;
  if (askWhenMissing && !std::filesystem::is_directory(root, error)) {
    platform::MessageBox(GetSafeHwnd(), "The photometry repository is empty.", "Info",
                         platform::MB_OK);
    return;
  }
  ShellOpen(root);
}
