#pragma once
// CAddWorkerNodeDlg: the modal "Add Worker Node" dialog (template 230): name, hostname, port and
// coefficient, checked in that order; the last accepted entry is remembered.

#include <string>

#include "foundation/ui/my_dialog.h"
#include "tracker/worker_node_list.h"

class CAddWorkerNodeDlg : public CMyDialog {
 public:
  explicit CAddWorkerNodeDlg(platform::ui::CWnd* parent);
  bool OnInitDialog() override;
  void OnOK() override;
  const WorkerNode& Node() const { return node_; }

 private:
  WorkerNode node_{"", "", 1.0, 4500};
};

// The first refusal of the entered values, or empty.
std::string CheckWorkerNodeEntry(const WorkerNode& node);
