#pragma once
// CManageWorkerNodesDlg: the "Cluster Configuration" window (template 224): the worker nodes of
// "/list_worker_nodes.dat", added, deleted, pinged and reset from here.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cluster/node_client.h"
#include "cluster/node_protocol.h"
#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_list_ctrl.h"
#include "tracker/worker_node_list.h"

constexpr unsigned MSG_NODE_PING_REPLY = 32782;

class CManageWorkerNodesDlg : public CMyDialog {
 public:
  // log, when given, gets every step of the window's requests.
  CManageWorkerNodesDlg(platform::ui::CWnd* parent, std::shared_ptr<NodeLog> log);
  ~CManageWorkerNodesDlg() override;
  void DoDataExchange() override;
  bool OnInitDialog() override;
  platform::LRESULT WindowProc(platform::Message& message) override;

  void OnAdd();
  void DeleteSelectedNodes();
  void OnDeleteAll();
  void OnPing();
  void OnReset();
  void OnView();
  // The rows of that name, hostname and port show the node's answer.
  void ShowNodeInfo(const WorkerNode& node, const NodeInfo& info);
  void RefreshList();
  CMyListCtrlReg& List() { return list_; }
  const std::vector<WorkerNode>& Nodes() const { return nodes_; }

 private:
  int SelectedRow() const;
  std::optional<WorkerNode> SelectedNode();
  std::vector<WorkerNode> nodes_;
  CMyListCtrlReg list_;
  std::shared_ptr<NodeLog> log_;
};

std::unique_ptr<CManageWorkerNodesDlg> MakeManageWorkerNodes(platform::ui::CWnd* parent,
                                                             std::shared_ptr<NodeLog> log);
