#pragma once
// CPluginManagerDlg: "Plugin Manager" (template 867, menu 869): every plug-in that would load
// at the next start, with Enable, Disable, Uninstall, View in Explorer, Install Local Plugin and
// Download Plugin. Changes take effect at the next start.

#include <vector>

#include "foundation/ui/my_rich_edit_ctrl.h"
#include "foundation/ui/resizing_dialog.h"
#include "plugins/plugin.h"
#include "plugins/ui/plugin_list_ctrl.h"

class CSkyloomWnd;
class CPluginDownloadDlg;

class CPluginManagerDlg : public CResizingDialog {
 public:
  static constexpr int kPlacementVersion = 0x20001;
  static constexpr int kTemplate = 867;
  static constexpr int kList = 1544, kPane = 1377;
  static constexpr int kDownload = 34067, kInstallLocal = 34068, kEnable = 34069, kDisable = 34070,
                       kExplore = 34077, kUninstall = 34071;

  explicit CPluginManagerDlg(CSkyloomWnd* main);
  ~CPluginManagerDlg() override;

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnTimer(int id) override;
  void Refresh();
  void SetRestart() { restart_ = true; }
  CPluginListCtrl& List() { return list_; }
  std::string PaneText() const;
  const std::vector<PluginInfo>& Rows() const { return rows_; }
  CPluginDownloadDlg* Download() const { return download_.get(); }
  CSkyloomWnd* MainWindow() const { return main_; }

 private:
  const PluginInfo* Selected();
  void OnEnable(bool enable);
  void OnUninstall();
  void OnExplore();
  void OnInstallLocal();
  void OnDownload();
  void Restarted();
  void Add(std::string_view text);

  CSkyloomWnd* main_;
  CPluginListCtrl list_;
  CMyRichEditCtrl pane_;
  std::vector<PluginInfo> rows_;
  bool restart_ = false;
  std::unique_ptr<CPluginDownloadDlg> download_;
};

// Where a plug-in's uninstall may delete: the folder of its manifest when that lies below the
// plugins folder of the data folder, else nothing (only the map entry goes).
bool PluginFolderIsOwned(std::string_view manifestPath);
