#pragma once
// CConfigClusterDlg: the modal "Configure Cluster" window (template 238): the machines of a
// cluster run moved between "Unallocated Nodes" and "Allocated Nodes"; OK keeps the choice in
// "/deallocated_nodes_conf.dat".

#include "cluster/cluster_allocation.h"
#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_list_ctrl.h"

class CConfigClusterDlg : public CMyDialog {
 public:
  explicit CConfigClusterDlg(platform::ui::CWnd* parent);
  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnOK() override;
  // Every selected row of from, first selected first, to the end of to.
  static void MoveSelected(CMyListCtrlReg& from, CMyListCtrlReg& to);
  CMyListCtrlReg& Unallocated() { return unallocated_; }
  CMyListCtrlReg& Allocated() { return allocated_; }

 private:
  CMyListCtrlReg unallocated_, allocated_;
};
