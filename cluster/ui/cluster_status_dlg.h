#pragma once
// CClusterStatusDlg: the "Cluster Status" window (template 240) that a tracker run is handed to
// when cluster operation is on. "Start" runs the cluster run on a thread of its own: the
// dataset brought to the nodes, the shares computed there and on this machine, the detections
// collected; the run then ends as a local tracker run ends. A failed run is reported and the
// program goes back to idle; a command-line run ends with the reason.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cluster/cluster_run.h"
#include "cluster/node_log.h"
#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_list_ctrl.h"

class CSkyloomDlg;

constexpr unsigned MSG_CLUSTER_DATASET_REPLY = 32785;
constexpr unsigned MSG_CLUSTER_ROW = 32788;
constexpr unsigned MSG_CLUSTER_DONE = 32789;
constexpr unsigned MSG_CLUSTER_LOCAL_SHARE = 32794;
constexpr unsigned MSG_CLUSTER_ABORT_SHARE = 32795;

class CClusterStatusDlg : public CMyDialog {
 public:
  // failure(text) ends a command-line run with exit code 1.
  CClusterStatusDlg(platform::ui::CWnd* parent, CSkyloomDlg& main, std::shared_ptr<NodeLog> log,
                    std::function<void(const std::string&)> failure);
  ~CClusterStatusDlg() override;
  void DoDataExchange() override;
  bool OnInitDialog() override;
  platform::LRESULT WindowProc(platform::Message& message) override;
  void OnTimer(int id) override;
  void OnSize(int type, int cx, int cy) override;
  void OnDestroy() override;

  void OnStart();
  void OnRefresh();
  void OnCancelRun();
  bool Running() const { return running_; }
  CMyListCtrlReg& List() { return list_; }

 private:
  void StopRun(bool resetStatus);
  void BuildList();
  void ShowRow(std::size_t i);
  void Report(const std::string& text);
  // Why the run cannot begin, empty when it can; fills the run's input.
  std::string PrepareRun(ClusterRunInput& in);
  void EndRun(const ClusterRunResult& result);
  // On the run's thread: the local share through the main window's tracker.
  // stop() true: the run failed elsewhere, the share is aborted as a cancel aborts it.
  std::optional<DetectionList> RunLocalShare(int index, int count,
                                             const std::vector<std::uint16_t>& shares,
                                             const std::function<bool()>& stop);
  void AbortLocalShare();
  void StartLocalShare(int index, int count, const std::vector<std::uint16_t>& shares);

  CSkyloomDlg& main_;
  std::shared_ptr<NodeLog> log_;
  std::function<void(const std::string&)> failure_;
  CMyListCtrlReg list_;
  std::vector<ClusterMember> members_;
  std::vector<ClusterRow> rows_;
  std::thread run_;
  std::atomic<bool> running_{false}, cancel_{false}, localStarted_{false}, localRefused_{false};
};

std::unique_ptr<CClusterStatusDlg> MakeClusterStatus(
    platform::ui::CWnd* parent, CSkyloomDlg& main, std::shared_ptr<NodeLog> log,
    std::function<void(const std::string&)> failure);
