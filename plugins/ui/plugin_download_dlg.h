#pragma once
// CPluginDownloadDlg: "Download Plugin" (template 871, menu 874): the plug-in server's
// catalogue, which entries are installed in which version, and Install, which downloads a
// package, checks its SHA-256 against the catalogue and installs it as its own folder of
// plugins/ on a thread of its own, whose progress lines come to the pane.

#include <memory>
#include <thread>
#include <vector>

#include "foundation/file_downloader.h"
#include "foundation/ui/my_rich_edit_ctrl.h"
#include "foundation/ui/resizing_dialog.h"
#include "plugins/plugin_package.h"
#include "plugins/ui/plugin_list_ctrl.h"

class CPluginManagerDlg;

class CPluginDownloadDlg : public CResizingDialog {
 public:
  static constexpr int kPlacementVersion = 0x20000;
  static constexpr int kTemplate = 871;
  static constexpr int kList = 1544, kPane = 1376;
  static constexpr int kInstall = 34076, kInstallFromList = 34072;
  static constexpr unsigned kUnpackedMessage = 32791;

  explicit CPluginDownloadDlg(CPluginManagerDlg* manager);
  ~CPluginDownloadDlg() override;

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnTimer(int id) override;
  platform::LRESULT WindowProc(platform::Message& message) override;
  void Refresh();
  void InstallSelected();
  bool Downloading() const { return inProgress_; }
  CPluginListCtrl& List() { return list_; }
  std::string PaneText() const;
  const std::vector<OnlinePluginEntry>& Entries() const { return entries_; }

 private:
  void OnDownloaded();
  void OnUnpacked();
  void Add(std::string_view text);
  std::string ServerUrl(std::string_view path) const;

  CPluginManagerDlg* manager_;
  CPluginListCtrl list_;
  CMyRichEditCtrl pane_;
  std::vector<OnlinePluginEntry> entries_;
  std::string catalogPath_;
  std::string packagePath_;
  std::string packageSha256_;
  std::string packageFolder_;
  FileDownloader downloader_;
  bool inProgress_ = false;
  bool package_ = false;
  std::shared_ptr<PackageResult> unpacked_;
  std::jthread unpacker_;  // last: stopped and joined before the rest goes
};
