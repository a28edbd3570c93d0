#pragma once
// CConfigLocalDlg: the "Local Configuration" window (template 349): the worker nodes to run on
// this machine, each with its port and device, launched as hidden processes of the program;
// CCmdSyntaxDlg (template 351) shows the command lines that start them by hand.

#include <memory>
#include <string>
#include <vector>

#include "cluster/local_worker_nodes.h"
#include "foundation/ui/base_dialog.h"
#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_list_ctrl.h"
#include "foundation/ui/my_rich_edit_ctrl.h"
#include "platform/ui/controls.h"

class CCmdSyntaxDlg : public CBaseDialog {
 public:
  CCmdSyntaxDlg(platform::ui::CWnd* parent, std::string text);
  bool OnInitDialog() override;
  void DoDataExchange() override;
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
  CMyRichEditCtrl pane_;
};

class CConfigLocalDlg : public CMyDialog {
 public:
  explicit CConfigLocalDlg(platform::ui::CWnd* parent);
  void DoDataExchange() override;
  bool OnInitDialog() override;

  void AddLocalNode();
  void DeleteSelected();
  void ShowCommandSyntax();
  void LaunchWorkerNodes();
  // The program the nodes run; this process's own executable unless set.
  void SetProgram(std::string exe) { program_ = std::move(exe); }
  const std::vector<LocalWorkerNode>& Nodes() const { return nodes_; }
  CMyListCtrlReg& List() { return list_; }

 private:
  void RefreshList();
  void FillThreadCounts(int wanted);
  void FillGpuDevices();
  void UpdateDeviceControls();
  void OnGpuCheck();
  void Save();

  std::string program_;
  std::vector<LocalWorkerNode> nodes_;
  LocalWorkerOptions options_;
  bool gpuListFilled_ = false, launched_ = false;
  CMyListCtrlReg list_;
  platform::ui::CComboBox threads_, gpus_;
};

std::unique_ptr<CConfigLocalDlg> MakeConfigLocal(platform::ui::CWnd* parent);
