/*
 * Shows the online catalogue of plugins and installs the selected one. One downloader fetches
 * first the catalogue and later the packages, and its success message leads to OnDownloaded, which
 * uses package_ to tell the two apart. A package is then checked and unpacked on the unpacker_
 * thread, which reports by posted messages and leaves its outcome in unpacked_. OnUnpacked joins
 * the thread before it reads that outcome. inProgress_ stays set from the start of a download to
 * the end of the unpacking, so that InstallSelected does not begin a second one.
 */
#include "plugins/ui/plugin_download_dlg.h"

#include <filesystem>

#include "foundation/paths.h"
#include "foundation/run_messages.h"
#include "foundation/service_hosts.h"
#include "platform/message_box.h"
#include "plugins/plugin.h"
#include "plugins/plugin_package_install.h"
#include "plugins/plugin_row_order.h"
#include "plugins/ui/plugin_manager_dlg.h"
#include "shell/ui/skyloom_wnd.h"

using namespace platform::ui;

namespace {

constexpr int kSelectionTimer = 1;

std::string PluginsFolder() {
  return DataFolder() + "/plugins";
}

// The worker's part: the digest, then the installation, its progress as pane lines by tenths.
PackageResult UnpackDownloadedPackage(platform::WindowHandle window, std::stop_token stop,
                                      const std::string& archive, const std::string& sha256,
                                      const std::string& folder, const std::string& plugins) {
  // The package runs only if it is the one the catalogue names.
  if (!PackageMatchesDigest(archive, sha256))
    return {
        false, "The package does not match the catalogue's checksum; nothing was installed.", {}};
  PackageRules rules;
  rules.folder = folder;
  // The callback below holds this and stop by reference, which works because the installation runs
  // inside this function.
  int shown = 0;
  rules.progress = [&](std::uint64_t done, std::uint64_t total) {
    // 25 of 200 gives 250 / 200 = 1, shown as 10%. A total of 0 counts as finished, which avoids a
    // division by zero.
    const int tenth = total == 0 ? 10 : static_cast<int>(done * 10 / total);
    // Only a higher tenth is reported, so there are at most ten lines however often the callback
    // runs; a jump from 1 to 4 posts just 40%.
    if (tenth > shown) {
      shown = tenth;
      // This runs on the worker, so the line is posted and the window's own thread writes it into
      // the pane.
      platform::PostMessage(
          window, platform::MakeTextMessage(FileDownloader::kLineMessage,
                                            "Unpacked " + std::to_string(tenth * 10) + "%"));
    }
    // A stop requested by the destructor reaches the installer as a false result.
    return !stop.stop_requested();
  };
  return InstallPluginPackage(archive, plugins, rules);
}

}  // namespace

CPluginDownloadDlg::CPluginDownloadDlg(CPluginManagerDlg* manager)
    : CResizingDialog(kPlacementVersion, kTemplate, manager),
      manager_(manager),
      list_(872, {kInstallFromList}) {
  for (int id : {kInstall, kInstallFromList}) AddCommandHandler(id, [this] { InstallSelected(); });
  // One change of selection can raise several notifications, for the row left and the row entered.
  // The short timer gathers them, and OnTimer fills the pane once.
  AddNotifyHandler(kList, LVN_ITEMCHANGED, [this] { SetTimer(kSelectionTimer, 1); });
}

// A thread that is not joinable either never ran or was joined by OnUnpacked, which also removed
// the package. Otherwise the worker is stopped and joined first, because it may still be reading
// the file that is deleted here.
CPluginDownloadDlg::~CPluginDownloadDlg() {
  DestroyWindow();
  if (!unpacker_.joinable()) return;
  unpacker_.request_stop();
  unpacker_.join();
  std::error_code ec;
  std::filesystem::remove(packagePath_, ec);
}

void CPluginDownloadDlg::DoDataExchange() {
  BindControl(kList, list_);
  BindControl(kPane, pane_);
}

// The path has to bring its own leading slash, as it is simply appended to the service address.
std::string CPluginDownloadDlg::ServerUrl(std::string_view path) const {
  return LoadServiceHosts().pluginService + std::string(path);
}

bool CPluginDownloadDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  list_.SetOwnerWindow(this);
  // a and b are the item data set in Refresh, that is, positions in entries_ and not rows.
  // Positions out of range compare as equal.
  list_.compareRows = [this](std::intptr_t a, std::intptr_t b, int column) {
    const auto i = static_cast<std::size_t>(a), j = static_cast<std::size_t>(b);
    return i < entries_.size() && j < entries_.size()
               ? CompareOnlineRows(entries_[i], entries_[j], column)
               : 0;
  };
  const std::pair<const char*, int> columns[] = {
      {"Num", 50}, {"Name", 200}, {"Version", 70}, {"Installed", 70}};
  int c = 0;
  for (const auto& [title, width] : columns) list_.InsertColumn(c++, title, width);
  AddControl(kList, kKeep, kStretch, true);
  AddControl(kPane, kStretch, kStretch, true);
  std::error_code ec;
  std::filesystem::create_directories(PluginsFolder(), ec);
  catalogPath_ = OnlinePluginListPath();
  // Set before the first Start; the package downloads later use the same downloader_.
  downloader_.SetCaFile(LoadServiceHosts().pluginServiceCaFile);
  Add("Retrieving plugin list...");
  inProgress_ = true;
  downloader_.Start(GetSafeHwnd(), ServerUrl("/plugin/plugin_list_online.txt"), "", "",
                    catalogPath_);
  return true;
}

void CPluginDownloadDlg::Add(std::string_view text) {
  AppendRichEditLine(&pane_, text);
}

std::string CPluginDownloadDlg::PaneText() const {
  return pane_.GetWindowText();
}

platform::LRESULT CPluginDownloadDlg::WindowProc(platform::Message& m) {
  switch (m.id) {
    case FileDownloader::kSucceededMessage:
      OnDownloaded();
      return 0;
    case kUnpackedMessage:
      OnUnpacked();
      return 0;
    case FileDownloader::kFailedMessage:
      inProgress_ = false;
      Add("Download failed.");
      // Removes what a broken package download may have left. With package_ unset it was the
      // catalogue that failed, and its file is not touched.
      if (package_) std::filesystem::remove(packagePath_);
      return 0;
    case FileDownloader::kLineMessage:
      if (m.text) Add(*m.text);
      return 0;
    default:
      return CResizingDialog::WindowProc(m);
  }
}

void CPluginDownloadDlg::OnDownloaded() {
  // The catalogue comes first: without it entries_ is empty, and InstallSelected cannot get as far
  // as setting package_.
  if (!package_) {
    inProgress_ = false;
    Add("");
    Add("Select a plugin to view its description.");
    Refresh();
    return;
  }
  pane_.SetWindowText("");
  Add("Extracting plugin...");
  // Each run gets a fresh result, owned jointly with the worker, so it exists as long as either
  // side needs it.
  unpacked_ = std::make_shared<PackageResult>();
  // The worker gets copies of the paths and the digest and does not read the dialog's members
  // while the window's thread uses them.
  unpacker_ = std::jthread([window = GetSafeHwnd(), result = unpacked_, archive = packagePath_,
                            sha = packageSha256_, folder = packageFolder_,
                            plugins = PluginsFolder()](std::stop_token stop) {
    *result = UnpackDownloadedPackage(window, stop, archive, sha, folder, plugins);
    platform::PostMessage(window, platform::MakeMessage(kUnpackedMessage));
  });
}

void CPluginDownloadDlg::OnUnpacked() {
  // The message is the worker's last act, so the wait is short. Only after the join is its result
  // certain to be complete.
  if (unpacker_.joinable()) unpacker_.join();
  inProgress_ = false;
  const PackageResult result = unpacked_ ? *unpacked_ : PackageResult{};
  if (!result.ok) {
    if (!result.reason.empty()) Add(result.reason);
    if (!result.failedTarget.empty() && manager_ && manager_->MainWindow())
      manager_->MainWindow()->Main().OnProgressLogLine(
          "Failed to extract [" + result.failedTarget + "]", kLogBitStamp);
  }
  Add(result.ok ? "Extraction OK" : "Extraction failed.");
  std::error_code ec;
  std::filesystem::remove(packagePath_, ec);
  Add("Program restart required.");
  // Reads the manifests again, so the Installed column shows the version now on disk.
  Refresh();
  if (manager_) {
    manager_->SetRestart();
    manager_->Refresh();
  }
}

void CPluginDownloadDlg::Refresh() {
  // Rows and entries_ are emptied together before the file is read. If reading or parsing fails,
  // no row is left pointing at an old entry.
  list_.DeleteAllItems();
  entries_.clear();
  std::string text;
  std::optional<std::vector<OnlinePluginEntry>> list;
  if (ReadUtf8TextFile(catalogPath_, text)) list = ParseOnlinePluginList(text);
  if (!list) {
    platform::MessageBox(GetSafeHwnd(), "Failed to parse list of plugins", "Error",
                         platform::MB_OK);
    return;
  }
  entries_ = std::move(*list);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    OnlinePluginEntry& e = entries_[i];
    // A name that is not one plain part of a path is not looked up (nor installed).
    if (e.file.empty() || IsPackageFileName(e.file)) {
      CPlugin installed;
      // An entry without a file name is looked up in the plugins folder itself.
      const std::string folder = e.file.empty() ? PluginsFolder() : PluginsFolder() + "/" + e.file;
      if (installed.ReadManifest(folder + "/manifest.txt")) e.installed = installed.version;
    }
    e.row = static_cast<int>(i) + 1;
    const int row = list_.InsertItem(list_.GetItemCount(), std::to_string(e.row));
    // Sorting moves rows but not entries_, so each row carries the position of its entry.
    // Selection and comparison go by this number.
    list_.SetItemData(row, static_cast<std::intptr_t>(i));
    list_.SetItemText(row, 1, e.name);
    list_.SetItemText(row, 2, e.version);
    list_.SetItemText(row, 3, e.installed);
  }
  // The rows were inserted in catalogue order; a sort chosen earlier is applied again.
  if (list_.SortColumn() >= 0) list_.Sort(list_.SortColumn(), list_.SortAscending());
}

void CPluginDownloadDlg::OnTimer(int id) {
  if (id != kSelectionTimer) return CResizingDialog::OnTimer(id);
  // Makes the timer fire once for each change of selection. Without a selected row the pane keeps
  // its text.
  KillTimer(kSelectionTimer);
  const int row = list_.SelectedRow();
  if (row < 0) return;
  const auto index = static_cast<std::size_t>(list_.GetItemData(row));
  if (index >= entries_.size()) return;
  const OnlinePluginEntry& e = entries_[index];
  pane_.SetWindowText("");
  Add("Name: " + e.name);
  Add("Author: " + e.author);
  Add("URL: " + e.url);
  Add("Version: " + e.version);
  Add("Description:\r\n" + e.description);
}

void CPluginDownloadDlg::InstallSelected() {
  const int row = list_.SelectedRow();
  // No selection is turned into an index just past the end, so the single range check below covers
  // both cases.
  const auto index = row < 0 ? entries_.size() : static_cast<std::size_t>(list_.GetItemData(row));
  if (index >= entries_.size()) {
    platform::MessageBox(GetSafeHwnd(), "Please select an entry from the list.", "Error",
                         platform::MB_OK);
    return;
  }
  if (inProgress_) {
    platform::MessageBox(GetSafeHwnd(), "Download in progress... please wait.", "Error",
                         platform::MB_OK);
    return;
  }
  const OnlinePluginEntry& e = entries_[index];
  // The name becomes part of a file path, a folder and the download address, so it is checked
  // before any of them is built.
  if (!IsPackageFileName(e.file)) {
    platform::MessageBox(GetSafeHwnd(),
                         "The catalogue names the package in a way that cannot be installed.",
                         "Error", platform::MB_OK);
    return;
  }
  // Only an equal version needs a confirmation; a different one, or none installed, goes straight
  // on.
  if (e.installed == e.version &&
      platform::MessageBox(GetSafeHwnd(),
                           "Installed plugin is already at latest version; reinstall it?",
                           "Confirm", platform::MB_YESNO) != platform::IDYES)
    return;
  std::error_code ec;
  std::filesystem::create_directories(PluginsFolder(), ec);
  // These members are stored before Start, since OnDownloaded hands them to the worker when the
  // download has ended.
  packagePath_ = PluginsFolder() + "/" + e.file + ".zip";
  packageSha256_ = e.sha256;
  packageFolder_ = e.file;
  package_ = true;
  inProgress_ = true;
  pane_.SetWindowText("");
  // If the download does not start, the flag is cleared again; otherwise each later attempt would
  // be turned away as still in progress.
  if (!downloader_.Start(GetSafeHwnd(), ServerUrl("/plugin/" + e.file + ".zip"), "", "",
                         packagePath_))
    inProgress_ = false;
}
