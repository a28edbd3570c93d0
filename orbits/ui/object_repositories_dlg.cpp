/*
 * Edits a list of named folders and lets the user pick from it. entries_ is the working copy:
 * commands change it, FillList redraws the rows from it and Save writes it to the file. Rows are
 * tied back to entries by the text in their cells, not by an index, so the column order matters to
 * SelectedNames and to the folder commands. pickerMode_ decides what OnOK does: return
 * repositories, return one file, or just open a view. Other windows are reached through callbacks
 * that are tested for being set before they are called.
 */
#include "orbits/ui/object_repositories_dlg.h"

#include <algorithm>

#include "foundation/paths.h"
#include "orbits/find_orb_config.h"
#include "orbits/ui/add_repo_dlg.h"
#include "orbits/ui/repository_view_dlg.h"
#include "platform/message_box.h"
#include "platform/ui/shell_open.h"
#include "reports/neocp_batch.h"

using namespace platform::ui;

namespace {

constexpr int kList = 1489, kNew = 1241, kRemoveSelected = 1050, kOpenInExplorer = 1491,
              kRestoreDefault = 1490, kRefresh = 1124, kCancel = 1041, kOk = 1002, kClose = 57602;
constexpr int kMenuOpen = 33065, kMenuRemove = 33066, kMenuDeleteContents = 33067;
constexpr int kEditNeocp = 33313, kEditRecent = 33314;
constexpr int kDownloadNeocp = 33053, kUpdateNeocpElements = 33307;
constexpr unsigned kMsgRefill = 32794, kMsgRemoveSelected = 32829;

struct Column {
  const char* title;
  int width;
};
constexpr Column kColumns[] = {
    {"Item", 50}, {"Repository Name", 140}, {"Directory", 400}, {"Num Objects", 90}};

bool AskYesNo(platform::WindowHandle owner, const char* text) {
  return platform::MessageBox(owner, text, "Warning", platform::MB_YESNO) == platform::IDYES;
}

}  // namespace

// entries_ starts with the defaults, so it is filled before OnInitDialog passes it to
// LoadRepositories.
CObjectRepositoriesDlg::CObjectRepositoriesDlg(CWnd* parent)
    : CResizingDialog(kPlacementVersion, kTemplate, parent),
      entries_(DefaultRepositories(DataFolder())) {
  RegisterCommands();
}

CObjectRepositoriesDlg::~CObjectRepositoriesDlg() = default;

void CObjectRepositoriesDlg::RegisterCommands() {
  AddCommandHandler(kNew, [this] { OnNew(); });
  AddCommandHandler(kRemoveSelected, [this] { OnRemoveSelected(); });
  AddCommandHandler(kOpenInExplorer, [this] { OnOpenInExplorer(); });
  AddCommandHandler(kRestoreDefault, [this] { OnRestoreDefault(); });
  AddCommandHandler(kRefresh, [this] { OnRefresh(); });
  AddCommandHandler(kOk, [this] { OnOK(); });
  AddCommandHandler(kCancel, [this] { OnCancel(); });
  AddCommandHandler(kClose, [this] { OnCancel(); });
  AddCommandHandler(kEditNeocp, [this] {
    if (openElements) openElements(DataFolderFile("/MPCORB.NEOCP"), 400);
  });
  AddCommandHandler(kEditRecent, [this] {
    if (openElements) openElements(DataFolderFile("/MPCORB.RECENT"), 500);
  });
  AddCommandHandler(kDownloadNeocp, [this] { OnDownloadNeocp(); });
  AddCommandHandler(kUpdateNeocpElements, [this] { OnUpdateNeocpElements(); });
  AddCommandHandler(kMenuOpen, [this] { OnOpenInExplorer(); });
  // The menu command removes at once; the button, through OnRemoveSelected, asks first.
  AddCommandHandler(kMenuRemove, [this] { RemoveNamed(SelectedNames()); });
  AddCommandHandler(kMenuDeleteContents, [this] { OnDeleteContents(); });
  // Selecting a range can raise this once per row; the short timer gathers the burst into one
  // UpdateButtons.
  AddNotifyHandler(kList, LVN_ITEMCHANGED, [this] { SetTimer(kTimerSelection, 1); });
  AddNotifyHandler(kList, NM_DBLCLK, [this] { OnOK(); });
  AddMessageHandler(kMsgRefill, [this](platform::Message&) -> platform::LRESULT {
    FillList();
    return 0;
  });
  // Only wParam 0 removes, and without a question; other values are answered with 0 and ignored.
  AddMessageHandler(kMsgRemoveSelected, [this](platform::Message& m) -> platform::LRESULT {
    if (m.wParam == 0) RemoveNamed(SelectedNames());
    return 0;
  });
}

void CObjectRepositoriesDlg::SetPickerMode(int mode) {
  // Stored before the window check, so a mode set before creation is applied when OnInitDialog
  // calls this again.
  pickerMode_ = mode;
  const bool chooseFile = mode == kChooseFile, browse = mode == kBrowse;
  if (!IsWindow()) return;
  SetDlgItemText(kOk, chooseFile || browse ? "Open..." : "Select");
  SetWindowText(chooseFile ? "Select File" : browse ? "Repositories" : "Select Repository");
  // Greyed until UpdateButtons finds a selected row.
  GetDlgItem(kOk)->EnableWindow(false);
}

void CObjectRepositoriesDlg::DoDataExchange() {
  BindControl(kList, list_);
}

bool CObjectRepositoriesDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  int c = 0;
  // The columns have to exist before FillList writes to cells 1 to 3.
  for (const Column& column : kColumns) list_.InsertColumn(c++, column.title, column.width);
  list_.SetOwnerWindow(this);
  AddControl(kList, kStretch, kStretch, true);
  for (int id : {kNew, kRemoveSelected, kOpenInExplorer, kRestoreDefault, kRefresh})
    AddControl(id, kKeep, kMove, false);
  for (int id : {kCancel, kOk}) AddControl(id, kMove, kMove, false);
  SetPickerMode(pickerMode_);
  LoadRepositories(ConfFile(), entries_);
  FillList();
  return true;
}

std::string CObjectRepositoriesDlg::ConfFile() const {
  return DataFolderFile(kRepositoriesFile);
}

// A failed write is only reported; entries_ keeps the change and the window goes on.
void CObjectRepositoriesDlg::Save() {
  if (const auto error = SaveRepositories(ConfFile(), entries_))
    platform::MessageBox(GetSafeHwnd(), *error, "Error", platform::MB_OK);
}

void CObjectRepositoriesDlg::FillList() {
  list_.DeleteAllItems();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    // The shown number is one more than the index, so entry 0 reads as 1. The other cells go to
    // the row that InsertItem returns.
    const int row = list_.InsertItem(static_cast<int>(i), std::to_string(i + 1));
    // Columns 1 and 2 are read back as name and folder by the commands, so moving them means
    // changing those reads too.
    list_.SetItemText(row, 1, entries_[i].name);
    list_.SetItemText(row, 2, entries_[i].path);
    list_.SetItemText(row, 3, std::to_string(CountTxtFiles(entries_[i].path)));
  }
  // Refilling drops the selection, so the buttons have to be greyed again.
  UpdateButtons();
}

void CObjectRepositoriesDlg::OnTimer(int id) {
  if (id != kTimerSelection) return CResizingDialog::OnTimer(id);
  // The timer would repeat, so it is stopped on its first tick.
  KillTimer(kTimerSelection);
  UpdateButtons();
}

void CObjectRepositoriesDlg::UpdateButtons() {
  const bool any = !list_.SelectedRows().empty();
  for (int id : {kOk, kRemoveSelected, kOpenInExplorer}) GetDlgItem(id)->EnableWindow(any);
}

std::vector<std::string> CObjectRepositoriesDlg::SelectedNames() const {
  std::vector<std::string> names;
  for (int row : list_.SelectedRows()) names.push_back(list_.GetItemText(row, 1));
  return names;
}

// Takes names rather than row numbers, because FillList replaces the rows. An empty list of names
// still redraws and saves.
void CObjectRepositoriesDlg::RemoveNamed(const std::vector<std::string>& names) {
  for (const std::string& name : names) RemoveRepositoriesNamed(entries_, name);
  FillList();
  Save();
}

void CObjectRepositoriesDlg::OnOK() {
  const std::vector<std::string> names = SelectedNames();
  if (pickerMode_ == kChooseRepositories) {
    // Cleared so that a second pass does not add to the first. A name with no entry is left out,
    // and for a name that occurs twice the first entry is the one found.
    selection_.clear();
    for (const std::string& name : names) {
      auto it = std::find_if(entries_.begin(), entries_.end(),
                             [&](const RepositoryEntry& e) { return e.name == name; });
      if (it != entries_.end()) selection_.push_back(*it);
    }
    // Ends with IDOK even when no row was selected, so Selection() may be empty.
    return EndDialog(IDOK);
  }
  if (names.empty()) return;
  // A view shows one folder, so only the first selected name counts.
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const RepositoryEntry& e) { return e.name == names.front(); });
  if (it == entries_.end()) return;
  const int viewMode = pickerMode_ == kChooseFile ? 1 : 0;
  const auto chosen = openView ? openView(it->path, viewMode) : RunView(it->path, viewMode);
  if (!chosen) return;
  chosenFile_ = *chosen;
  // In browse mode the window stays open after a file is chosen, ready for the next folder.
  if (pickerMode_ == kChooseFile) EndDialog(IDOK);
}

std::optional<std::string> CObjectRepositoriesDlg::RunView(const std::string& folder,
                                                           int viewMode) {
  CRepositoryViewDlg view(this);
  view.SetFolder(folder);
  view.SetViewMode(viewMode);
  view.viewFile = viewFile;
  if (view.DoModal() != IDOK) return std::nullopt;
  return view.ChosenPath();
}

void CObjectRepositoriesDlg::OnNew() {
  CAddRepoDlg dlg(this);
  if (dlg.DoModal() != IDOK) return;
  // On an error the return skips the redraw and the save, so the file stays as it was.
  if (const auto error = AddRepository(entries_, {dlg.Name(), dlg.Directory()})) {
    platform::MessageBox(GetSafeHwnd(), *error, "Error", platform::MB_OK);
    return;
  }
  FillList();
  Save();
}

void CObjectRepositoriesDlg::OnRemoveSelected() {
  if (!AskYesNo(GetSafeHwnd(),
                "Are you sure you wish to remove the selected repositories from the list?"))
    return;
  RemoveNamed(SelectedNames());
}

void CObjectRepositoriesDlg::OnRestoreDefault() {
  if (!AskYesNo(GetSafeHwnd(), "Are you sure you wish to restore default list of repositories?"))
    return;
  // Replaces the whole list, entries added by the user included, and Save makes that lasting.
  entries_ = DefaultRepositories(DataFolder());
  FillList();
  Save();
}

void CObjectRepositoriesDlg::OnRefresh() {
  // Reads the file again; FillList then recounts the *.txt files of each folder.
  LoadRepositories(ConfFile(), entries_);
  FillList();
}

void CObjectRepositoriesDlg::OnOpenInExplorer() {
  for (int row : list_.SelectedRows()) ShellOpen(list_.GetItemText(row, 2));
}

// Asked first; only the *.txt files directly in each folder go.
void CObjectRepositoriesDlg::OnDeleteContents() {
  const std::vector<int> rows = list_.SelectedRows();
  if (rows.empty()) return;
  if (!AskYesNo(GetSafeHwnd(),
                "Are you sure you wish to delete the observation files (*.txt) of the selected "
                "repositories?"))
    return;
  // The row numbers stay valid through the loop because the list is refilled only after it. A
  // folder that fails is reported and the remaining ones are still handled.
  for (int row : rows) {
    const std::string folder = list_.GetItemText(row, 2);
    if (DeleteRepositoryTxtFiles(folder) < 0)
      platform::MessageBox(GetSafeHwnd(), "The folder " + folder + " is not emptied", "Error",
                           platform::MB_OK);
  }
  FillList();
  Save();
}

// The two built-in repositories are emptied of their *.txt files first (no question), unless a
// download runs: that one keeps what it fetched and the new start is refused further on.
void CObjectRepositoriesDlg::OnDownloadNeocp() {
  // Asked for first, because the answer decides whether the folders may be emptied.
  NeocpBatch* jobs = neocpJobs ? neocpJobs() : nullptr;
  const bool running = jobs && (jobs->PageDownloadRunning() || jobs->ObservationsRunning());
  for (const RepositoryEntry& entry : entries_)
    if (!running && (entry.name == kNeocpRepository || entry.name == kRecentRepository))
      DeleteRepositoryTxtFiles(entry.path);
  // Redrawn before the download starts, so the counts reflect the emptied folders.
  FillList();
  if (!jobs) return;
  jobs->LogLine("Downloading NEOCP page...");
  jobs->StartMpcPageDownload(kNeocpTablePath, 0);
}

void CObjectRepositoriesDlg::OnUpdateNeocpElements() {
  FindOrbConfig config;
  LoadFindOrbConfig(config, nullptr, false);
  const char* problem = nullptr;
  // The mode is checked first: the path to the binary is looked at only when the work is not done
  // online.
  if (config.mode == kFindOrbOnline)
    problem =
        "This operation requires a local Find_Orb binary to be configured.\r\nGo to "
        "Settings->Find_Orb";
  else if (!FileExists(config.Executable()))
    problem = "Path to Find_Orb binary does not appear to be valid.\r\nGo to Settings->Find_Orb";
  if (problem) {
    platform::MessageBox(GetSafeHwnd(), problem, "Error", platform::MB_OK);
    return;
  }
  // neocpJobs may open a form, so it is called only after the settings have passed; with no jobs
  // nothing is started.
  if (NeocpBatch* jobs = neocpJobs ? neocpJobs() : nullptr) jobs->StartElementRefresh();
}
