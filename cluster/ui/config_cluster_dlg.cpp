/*
 * Splits the machines of a cluster run into two lists and keeps just the left-out ones on disk.
 * OnInitDialog first allocates the local machine and the saved worker nodes, then moves across
 * those named in the deallocated file. The buttons move rows between the lists, and OnOK writes
 * the unallocated list back; Cancel writes nothing.
 */
#include "cluster/ui/config_cluster_dlg.h"

#include "platform/message_box.h"

namespace {

constexpr int kTemplate = 238;
constexpr int kConfigClusterPlacement = 0x1ffff;
constexpr int kUnallocatedList = 1146;
constexpr int kAllocatedList = 1145;
constexpr int kAllocateButton = 1258;
constexpr int kDeallocateButton = 1010;
constexpr int kOkButton = 1002;
constexpr int kCancelButton = 1041;

void AppendRow(CMyListCtrlReg& list, const std::string& name, const std::string& type) {
  const int row = list.InsertItem(list.GetItemCount(), name);
  list.SetItemText(row, 1, type);
}

}  // namespace

CConfigClusterDlg::CConfigClusterDlg(platform::ui::CWnd* parent)
    : CMyDialog(kConfigClusterPlacement, kTemplate, parent) {}

void CConfigClusterDlg::DoDataExchange() {
  BindControl(kUnallocatedList, unallocated_);
  BindControl(kAllocatedList, allocated_);
}

bool CConfigClusterDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  for (CMyListCtrlReg* list : {&unallocated_, &allocated_}) {
    list->InsertColumn(0, "Name", 120);
    list->InsertColumn(1, "Type", 100);
  }
  AddCommandHandler(kAllocateButton, [this] { MoveSelected(unallocated_, allocated_); });
  AddCommandHandler(kDeallocateButton, [this] { MoveSelected(allocated_, unallocated_); });
  AddCommandHandler(kOkButton, [this] { OnOK(); });
  AddCommandHandler(kCancelButton, [this] { OnCancel(); });
  AppendRow(allocated_, kLocalMachineName, "LOCAL");
  std::vector<WorkerNode> nodes;
  LoadWorkerNodeList(nodes);
  for (const WorkerNode& n : nodes) AppendRow(allocated_, n.name, "REMOTE");
  // Name and type must both match, so a remote node that bears the local machine's name is not
  // taken for it. Rows are walked from the last to the first because DeleteItem shifts those
  // behind it. An entry that matches no row is dropped, and the next OK removes it from the file.
  for (const ClusterEntryName& d : LoadDeallocated(DeallocatedPath()))
    for (int row = allocated_.GetItemCount() - 1; row >= 0; --row)
      if (allocated_.GetItemText(row, 0) == d.name && allocated_.GetItemText(row, 1) == d.type) {
        AppendRow(unallocated_, d.name, d.type);
        allocated_.DeleteItem(row);
      }
  return true;
}

void CConfigClusterDlg::MoveSelected(CMyListCtrlReg& from, CMyListCtrlReg& to) {
  // The search starts over after each move, since a deletion renumbers the rows: with 0 and 2
  // selected, removing 0 turns 2 into 1.
  for (int row = from.GetNextItem(-1, platform::ui::LVNI_SELECTED); row >= 0;
       row = from.GetNextItem(-1, platform::ui::LVNI_SELECTED)) {
    AppendRow(to, from.GetItemText(row, 0), from.GetItemText(row, 1));
    from.DeleteItem(row);
  }
}

void CConfigClusterDlg::OnOK() {
  if (allocated_.GetItemCount() == 0) {
    platform::MessageBox(GetSafeHwnd(),
                         "At least one node must be allocated to process the dataset", "Error",
                         platform::MB_OK | platform::MB_ICONERROR);
    return;
  }
  std::vector<ClusterEntryName> left;
  for (int row = 0; row < unallocated_.GetItemCount(); ++row)
    left.push_back({unallocated_.GetItemText(row, 0).substr(0, 1023),
                    unallocated_.GetItemText(row, 1).substr(0, 1023)});
  // Saving the unallocated side means that a node added to the worker list later starts out
  // allocated.
  SaveDeallocated(left, DeallocatedPath());
  CMyDialog::OnOK();
}
