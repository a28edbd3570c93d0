/*
 * Lists the installed plug-ins and carries out the commands on the selected one. Refresh scans the
 * disk into rows_ and gives each list row the index of its record as item data; sorting, the
 * description pane and Selected all find the record through that index. Enabling, uninstalling and
 * installing change files on disk and then call Restarted, which scans again and shows the restart
 * notice. A record pointer from Selected is good only until the next Refresh.
 */
#include "plugins/ui/plugin_manager_dlg.h"

#include <algorithm>
#include <filesystem>

#include "foundation/paths.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "platform/ui/shell_open.h"
#include "plugins/local_plugin_map.h"
#include "plugins/plugin_registry.h"
#include "plugins/plugin_row_order.h"
#include "plugins/ui/plugin_download_dlg.h"
#include "shell/ui/skyloom_wnd.h"

using namespace platform::ui;

namespace {

constexpr int kSelectionTimer = 1;
constexpr const char* kRestartLine = "\r\nProgram restart required.";

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

}  // namespace

bool PluginFolderIsOwned(std::string_view manifestPath) {
  namespace fs = std::filesystem;
  const std::string data = DataFolder();
  // With an empty data folder the root would be a relative "plugins" in the working directory, so
  // nothing counts as owned.
  if (data.empty()) return false;
  std::error_code ec;
  // Both paths are resolved before they are compared, so a ".." or a symbolic link cannot make an
  // outside folder look like one below plugins/.
  const fs::path root = fs::weakly_canonical(fs::path(data) / "plugins", ec);
  const fs::path folder = fs::weakly_canonical(fs::path(GetDirectoryPart(manifestPath)), ec);
  if (ec) return false;
  // For plugins/a/manifest.txt this is "a", which is owned. plugins/manifest.txt gives ".",
  // plugins/a/b/manifest.txt gives "a/b" with two parts, and plugins/../x/manifest.txt gives
  // "../x"; all three are refused.
  const fs::path rel = folder.lexically_relative(root);
  // Exactly one level below plugins/: the folder of one installed plug-in.
  return !rel.empty() && rel != "." && *rel.begin() != ".." &&
         std::distance(rel.begin(), rel.end()) == 1;
}

CPluginManagerDlg::CPluginManagerDlg(CSkyloomWnd* main)
    : CResizingDialog(kPlacementVersion, kTemplate, main),
      main_(main),
      list_(873, {34073, 34074, 34078, 34075}) {
  AddCommandHandler(kDownload, [this] { OnDownload(); });
  AddCommandHandler(kInstallLocal, [this] { OnInstallLocal(); });
  // The second id of each pair is the one the list's context menu sends; the list forwards it to
  // this window as its owner.
  for (int id : {kEnable, 34073}) AddCommandHandler(id, [this] { OnEnable(true); });
  for (int id : {kDisable, 34074}) AddCommandHandler(id, [this] { OnEnable(false); });
  for (int id : {kExplore, 34078}) AddCommandHandler(id, [this] { OnExplore(); });
  for (int id : {kUninstall, 34075}) AddCommandHandler(id, [this] { OnUninstall(); });
  // One click can change the state of several items. The short timer lets those notifications
  // pass, so that OnTimer reads the selection once it has settled.
  AddNotifyHandler(kList, LVN_ITEMCHANGED, [this] { SetTimer(kSelectionTimer, 1); });
}

CPluginManagerDlg::~CPluginManagerDlg() {
  // The download window holds a pointer to this manager and joins its unpacking thread when
  // destroyed, so it goes first, while this window still exists.
  download_.reset();
  DestroyWindow();
}

void CPluginManagerDlg::DoDataExchange() {
  BindControl(kList, list_);
  BindControl(kPane, pane_);
}

bool CPluginManagerDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  list_.SetOwnerWindow(this);
  list_.compareRows = [this](std::intptr_t a, std::intptr_t b, int column) {
    const auto i = static_cast<std::size_t>(a), j = static_cast<std::size_t>(b);
    // The data are indices into rows_, not list positions, so they stay right when the rows are
    // reordered.
    return i < rows_.size() && j < rows_.size() ? ComparePluginRows(rows_[i], rows_[j], column) : 0;
  };
  const std::pair<const char*, int> columns[] = {
      {"Num", 50}, {"Name", 200}, {"Version", 60}, {"Enabled", 50}};
  int c = 0;
  for (const auto& [title, width] : columns) list_.InsertColumn(c++, title, width);
  AddControl(kList, kKeep, kStretch, true);
  AddControl(kPane, kStretch, kStretch, true);
  Refresh();
  return true;
}

void CPluginManagerDlg::Add(std::string_view text) {
  AppendRichEditLine(&pane_, text);
}

std::string CPluginManagerDlg::PaneText() const {
  return pane_.GetWindowText();
}

void CPluginManagerDlg::Refresh() {
  list_.DeleteAllItems();
  rows_.clear();
  {
    // The registry lives only for this block; the list works on the PluginInfo values kept in
    // rows_.
    PluginRegistry scan;
    scan.ScanPlugins(true);
    for (const auto& plugin : scan.plugins) rows_.push_back(plugin->GetInfo());
  }
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    PluginInfo& info = rows_[i];
    // Shown numbers count from 1 and item data from 0: the first plug-in shows "1" and carries 0.
    info.row = static_cast<int>(i) + 1;
    const int row = list_.InsertItem(list_.GetItemCount(), std::to_string(info.row));
    list_.SetItemData(row, static_cast<std::intptr_t>(i));
    list_.SetItemText(row, 1, info.name);
    list_.SetItemText(row, 2, info.version);
    list_.SetItemText(row, 3, info.enabled ? "Yes" : "No");
  }
  // The rows were added in scan order, so a sort the user chose has to be applied again.
  if (list_.SortColumn() >= 0) list_.Sort(list_.SortColumn(), list_.SortAscending());
  pane_.SetWindowText("");
  Add(rows_.empty() ? "No plugins installed." : "Select a plugin to view its description.");
  if (restart_) Add(kRestartLine);
}

void CPluginManagerDlg::OnTimer(int id) {
  if (id != kSelectionTimer) return CResizingDialog::OnTimer(id);
  // Makes the timer fire once per selection change.
  KillTimer(kSelectionTimer);
  const int row = list_.SelectedRow();
  if (row < 0) return;
  const auto index = static_cast<std::size_t>(list_.GetItemData(row));
  if (index >= rows_.size()) return;
  const PluginInfo& info = rows_[index];
  pane_.SetWindowText("");
  Add("Name: " + info.name);
  Add("Author: " + info.author);
  Add("URL: " + info.url);
  Add("Version: " + info.version);
  Add(std::string("Source: ") + (info.local ? "Local" : "Online"));
  Add("Description:\r\n" + info.description);
  if (restart_) Add(kRestartLine);
}

const PluginInfo* CPluginManagerDlg::Selected() {
  const int row = list_.SelectedRow();
  // No selection is turned into an index past the end, so one check covers both that and an index
  // without a record.
  const auto index = row < 0 ? rows_.size() : static_cast<std::size_t>(list_.GetItemData(row));
  if (index >= rows_.size()) {
    platform::MessageBox(GetSafeHwnd(), "Please select an entry from the list.", "Error",
                         platform::MB_OK);
    return nullptr;
  }
  return &rows_[index];
}

void CPluginManagerDlg::Restarted() {
  // Set before Refresh, which writes the notice only when the flag is on.
  restart_ = true;
  Refresh();
}

void CPluginManagerDlg::OnEnable(bool enable) {
  const PluginInfo* info = Selected();
  if (!info) return;
  SetManifestEnabled(info->manifestPath, enable ? "1" : "0");
  Restarted();
}

void CPluginManagerDlg::OnUninstall() {
  const PluginInfo* info = Selected();
  if (!info) return;
  // Copied, because info points into rows_ and would dangle if the list were refreshed while the
  // question is open.
  const std::string path = info->manifestPath;
  const std::string folder = GetDirectoryPart(path);
  const bool owned = PluginFolderIsOwned(path);
  // A plug-in installed from elsewhere keeps its folder: only its entry in the map goes.
  const std::string question =
      owned ? "Are you sure you wish to remove the selected plugin from disk?\r\n\r\n" + folder
            : "Are you sure you wish to remove the selected plugin from the list?\r\n\r\nIts "
              "folder stays where it is:\r\n" +
                  folder;
  if (platform::MessageBox(GetSafeHwnd(), question, "Confirm", platform::MB_YESNO) ==
      platform::IDYES) {
    if (owned) DeleteFolderContents(folder, true);
    RemoveLocalPlugin(path);
  }
  Restarted();
}

void CPluginManagerDlg::OnExplore() {
  const PluginInfo* info = Selected();
  if (!info) return;
  ShellOpen(GetDirectoryPart(info->manifestPath));
  Refresh();
}

void CPluginManagerDlg::OnInstallLocal() {
  ChooserRequest request;
  request.kind = ChooserRequest::Kind::OpenFile;
  request.title = "Install Local Plugin";
  request.filter = "Manifest files (*.txt)|*.txt||";
  const std::optional<std::string> chosen = Choose(request);
  if (!chosen) return;
  // Case is ignored: "MANIFEST.TXT" passes, "plugin.txt" does not.
  if (Lower(GetFileNamePart(*chosen)) != "manifest.txt") {
    platform::MessageBox(GetSafeHwnd(), "Please select the plugin's manifest.txt file.",
                         "Invalid File", platform::MB_OK | platform::MB_ICONWARNING);
    return;
  }
  LocalPluginMap map;
  map.Read();
  if (map.Contains(*chosen)) {
    platform::MessageBox(GetSafeHwnd(), "Plugin is already installed.", "Error", platform::MB_OK);
    return;
  }
  map.Add(*chosen);
  std::error_code ec;
  // The folder may not exist before the first install. The error code keeps a failure here from
  // throwing.
  std::filesystem::create_directories(DataFolder() + "/plugins", ec);
  map.Write();
  Restarted();
}

void CPluginManagerDlg::OnDownload() {
  // Destroying the old window first waits for its unpacking thread, so two windows never unpack at
  // once.
  download_.reset();
  download_ = std::make_unique<CPluginDownloadDlg>(this);
  download_->Create();
  download_->ShowWindow(SW_SHOW);
}
