/*
 * Keeps the worker nodes in memory, in the list control and in the saved file in step, and sends
 * ping, restart and view requests to them. An edit changes nodes_, saves it and rebuilds the rows,
 * and the code relies on row i standing for nodes_[i]. Requests run on detached threads that work
 * on copies and reach the window only by posting to its handle. A ping answer comes back that way,
 * and WindowProc hands it to ShowNodeInfo. The status columns are not saved, and a rebuild clears
 * them.
 */
#include "cluster/ui/manage_worker_nodes_dlg.h"

#include <cstdlib>
#include <thread>

#include "cluster/cluster_settings.h"
#include "cluster/node_client.h"
#include "cluster/node_key.h"
#include "cluster/ui/add_worker_node_dlg.h"
#include "cluster/ui/view_node_dlg.h"
#include "cluster/worker_folder.h"
#include "foundation/printf_text.h"
#include "platform/message_box.h"

namespace {

constexpr int kTemplate = 224;
constexpr int kManagePlacement = 0x20000;
constexpr int kList = 1145;
constexpr int kAddButton = 1241;
constexpr int kDeleteButton = 1007;
constexpr int kDeleteAllButton = 1130;
constexpr int kPingButton = 1242;
constexpr int kViewButton = 1251;
constexpr int kResetButton = 1256;
constexpr int kDeleteKeyMessage = 32829;
// Columns 0 to 4 come from the saved list. Those from here on are known only from a ping reply and
// show "---" until one arrives.
constexpr int kFirstStatusColumn = 5;

struct Column {
  const char* title;
  int width;
};
// The order matters: RefreshList and ShowNodeInfo address these columns by number, and
// ShowNodeInfo also reads columns 2, 3 and 4 back to find its rows.
constexpr Column kColumns[] = {{"No.", 50},          {"Coeff.", 60},       {"Name", 120},
                               {"Hostname", 120},    {"Port", 60},         {"Status", 60},
                               {"Device Index", 90}, {"Device Name", 110}, {"Device Memory", 90},
                               {"Version", 90},      {"Disk Usage", 90}};

// Travels in MSG_NODE_PING_REPLY from a ping thread to the window. The node goes with the answer
// because the rows may have changed since the ping, so a row index would not do.
struct PingReply {
  WorkerNode node;
  NodeInfo info;
};

void Box(platform::WindowHandle owner, const char* text, const char* caption, unsigned flags) {
  platform::MessageBox(owner, text, caption, flags);
}

}  // namespace

CManageWorkerNodesDlg::CManageWorkerNodesDlg(platform::ui::CWnd* parent,
                                             std::shared_ptr<NodeLog> log)
    : CMyDialog(kManagePlacement, kTemplate, parent), log_(std::move(log)) {}

CManageWorkerNodesDlg::~CManageWorkerNodesDlg() = default;

void CManageWorkerNodesDlg::DoDataExchange() {
  BindControl(kList, list_);
}

bool CManageWorkerNodesDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i)
    list_.InsertColumn(i, kColumns[i].title, kColumns[i].width);
  AddCommandHandler(kAddButton, [this] { OnAdd(); });
  AddCommandHandler(kDeleteButton, [this] { DeleteSelectedNodes(); });
  AddCommandHandler(kDeleteAllButton, [this] { OnDeleteAll(); });
  AddCommandHandler(kPingButton, [this] { OnPing(); });
  AddCommandHandler(kViewButton, [this] { OnView(); });
  AddCommandHandler(kResetButton, [this] { OnReset(); });
  // Comes after the columns are inserted, since RefreshList writes into them. The result is not
  // checked here, and the window opens with whatever nodes_ then holds.
  LoadWorkerNodeList(nodes_);
  RefreshList();
  return true;
}

platform::LRESULT CManageWorkerNodesDlg::WindowProc(platform::Message& m) {
  if (m.id == MSG_NODE_PING_REPLY) {
    // The cast is unchecked, so a sender of this message must attach a PingReply. Without data the
    // message is dropped, but still counts as handled.
    if (auto reply = std::static_pointer_cast<PingReply>(m.data))
      ShowNodeInfo(reply->node, reply->info);
    return 0;
  }
  // Takes the same path as the Delete button, including its question. With another wParam the
  // message goes on to the base class.
  if (m.id == kDeleteKeyMessage && m.wParam == 0) {
    DeleteSelectedNodes();
    return 0;
  }
  return CMyDialog::WindowProc(m);
}

void CManageWorkerNodesDlg::RefreshList() {
  list_.DeleteAllItems();
  for (int i = 0; i < static_cast<int>(nodes_.size()); ++i) {
    const WorkerNode& n = nodes_[static_cast<std::size_t>(i)];
    // Rows are numbered from 1 for the user, while the index stays zero-based: nodes_[0] is shown
    // as "1".
    list_.InsertItem(i, PrintfText("%i", i + 1));
    list_.SetItemText(i, 1, PrintfText("%.3f", n.coefficient));
    list_.SetItemText(i, 2, n.name);
    list_.SetItemText(i, 3, n.hostname);
    list_.SetItemText(i, 4, PrintfText("%i", n.port));
    for (int c = kFirstStatusColumn; c < static_cast<int>(std::size(kColumns)); ++c)
      list_.SetItemText(i, c, "---");
  }
}

int CManageWorkerNodesDlg::SelectedRow() const {
  return list_.GetNextItem(-1, platform::ui::LVNI_SELECTED);
}

void CManageWorkerNodesDlg::OnAdd() {
  CAddWorkerNodeDlg add(this);
  if (add.DoModal() != platform::ui::IDOK) return;
  // Only the name is compared, so the same host and port may be listed twice under different
  // names. The dialog has already closed by now, and a refused entry leaves both list and file as
  // they were.
  if (FindWorkerNode(nodes_, add.Node().name)) {
    Box(GetSafeHwnd(), "A node with that name already exists", "Error", platform::MB_ICONERROR);
    return;
  }
  nodes_.push_back(add.Node());
  SaveWorkerNodeList(nodes_);
  RefreshList();
}

void CManageWorkerNodesDlg::DeleteSelectedNodes() {
  if (SelectedRow() < 0) {
    Box(GetSafeHwnd(), "No nodes selected for deletion", "Error", platform::MB_ICONERROR);
    return;
  }
  if (platform::MessageBox(GetSafeHwnd(),
                           "Are you sure you wish to delete the selected worker nodes?", "Warning",
                           platform::MB_YESNO | platform::MB_ICONWARNING) != platform::IDYES)
    return;
  // Asks for the first selected row again after each removal, because the rows below move up. Node
  // and row go together so that the indexes still match: with rows 1 and 3 selected, row 1 goes
  // first, the old row 3 is then found as row 2, and nodes_[2] is the right one to erase.
  for (int row = SelectedRow(); row >= 0; row = SelectedRow()) {
    if (row < static_cast<int>(nodes_.size())) nodes_.erase(nodes_.begin() + row);
    list_.DeleteItem(row);
  }
  SaveWorkerNodeList(nodes_);
  // Rebuilds the rows to close the gaps in the "No." column. It also clears the status of the
  // nodes that stay.
  RefreshList();
}

void CManageWorkerNodesDlg::OnDeleteAll() {
  if (nodes_.empty()) {
    Box(GetSafeHwnd(), "No nodes available for deletion", "Error", platform::MB_ICONERROR);
    return;
  }
  if (platform::MessageBox(GetSafeHwnd(), "Are you sure you wish to delete all worker nodes?",
                           "Warning",
                           platform::MB_YESNO | platform::MB_ICONWARNING) != platform::IDYES)
    return;
  nodes_.clear();
  SaveWorkerNodeList(nodes_);
  RefreshList();
}

void CManageWorkerNodesDlg::OnPing() {
  // The file is read again so that a list saved elsewhere is pinged as it stands now, and the rows
  // are rebuilt to match it. This also sets the old status back to "---", so a node that does not
  // answer is not left as "Online".
  LoadWorkerNodeList(nodes_);
  RefreshList();
  std::string error;
  // The key and settings are loaded once, here, so that a failure gives one box and not one for
  // each node. The log is left out at this point because each thread sets it for itself.
  const auto found = ClusterClientOptions(nullptr, error);
  if (!found) {
    Box(GetSafeHwnd(), error.c_str(), "Error", platform::MB_ICONERROR);
    return;
  }
  NodeClientOptions options = *found;
  const platform::WindowHandle window = GetSafeHwnd();
  // One request each, at once; a reply reaches the window only while it is open.
  for (const WorkerNode& n : nodes_)
    std::thread([n, options, window, log = log_]() mutable {
      // The options hold a plain pointer. It is taken from the thread's own shared_ptr, which
      // keeps the log alive until the exchange ends, even if the window has gone. This assignment
      // is why the lambda is mutable.
      options.log = log.get();
      const Exchange e = ExchangeWithNode({n.name, n.hostname, n.port}, options, ACTION_PING, {});
      const auto info = e.ok ? DecodeNodeInfo(e.reply.data) : std::nullopt;
      // A failed exchange or an unreadable reply posts nothing, so the row keeps its "---".
      if (!info) return;
      platform::Message m = platform::MakeMessage(MSG_NODE_PING_REPLY);
      m.data = std::make_shared<PingReply>(PingReply{n, *info});
      platform::PostMessage(window, std::move(m));
    }).detach();
}

// The node of the selected row, read afresh from the list file; nothing without a selection.
std::optional<WorkerNode> CManageWorkerNodesDlg::SelectedNode() {
  const int row = SelectedRow();
  if (row < 0) {
    Box(GetSafeHwnd(), "No node selected", "Error", platform::MB_ICONERROR);
    return std::nullopt;
  }
  std::vector<WorkerNode> current;
  LoadWorkerNodeList(current);
  // The file may have become shorter than the list on screen. A row beyond its end gives no node,
  // and no message.
  if (row >= static_cast<int>(current.size())) return std::nullopt;
  return current[static_cast<std::size_t>(row)];
}

void CManageWorkerNodesDlg::OnReset() {
  const auto n = SelectedNode();
  // SelectedNode has already shown the box when nothing is selected, so this second look only has
  // to leave quietly.
  const int row = SelectedRow();
  if (row < 0) return;
  std::string error;
  // A selected row without a node in the file sends no request and shows no error, but its status
  // is still cleared below.
  const auto options = n ? ClusterClientOptions(log_.get(), error) : std::nullopt;
  if (n && !options) Box(GetSafeHwnd(), error.c_str(), "Error", platform::MB_ICONERROR);
  if (options)
    std::thread([n = *n, log = log_, options = *options] {
      ExchangeWithNode({n.name, n.hostname, n.port}, options, ACTION_RESTART, {});
    }).detach();
  // The status from before the restart no longer holds. The result of the request is not awaited,
  // so the row stays at "---" until another ping is answered.
  for (int c = kFirstStatusColumn; c < static_cast<int>(std::size(kColumns)); ++c)
    list_.SetItemText(row, c, "---");
}

void CManageWorkerNodesDlg::OnView() {
  // The listing is sent to the parent window, not to this one, because the parent is what handles
  // MSG_NODE_VIEW.
  if (const auto n = SelectedNode(); n && GetParentWindow())
    ViewNodeFolder({n->name, n->hostname, n->port}, {}, GetParentWindow()->GetSafeHwnd(), log_);
}

void CManageWorkerNodesDlg::ShowNodeInfo(const WorkerNode& node, const NodeInfo& info) {
  // Goes through the whole list without stopping at a match, so equal rows are all filled. A reply
  // for a node deleted in the meantime matches no row and has no effect.
  for (int row = 0; row < list_.GetItemCount(); ++row) {
    if (list_.GetItemText(row, 2) != node.name || list_.GetItemText(row, 3) != node.hostname ||
        std::atoi(list_.GetItemText(row, 4).c_str()) != node.port)
      continue;
    list_.SetItemText(row, 5, "Online");
    list_.SetItemText(row, 6, PrintfText("%i", info.device));
    list_.SetItemText(row, 7, info.deviceName);
    list_.SetItemText(row, 8, info.deviceMemory);
    list_.SetItemText(row, 9, info.version);
    list_.SetItemText(row, 10, info.diskUsage);
  }
}

std::unique_ptr<CManageWorkerNodesDlg> MakeManageWorkerNodes(platform::ui::CWnd* parent,
                                                             std::shared_ptr<NodeLog> log) {
  return std::make_unique<CManageWorkerNodesDlg>(parent, std::move(log));
}
