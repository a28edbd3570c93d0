/*
 * Browses a node's folder by one round trip for each step: an action starts a thread, the thread
 * exchanges a request with the node, and the result is posted to a window. Listings and log text
 * go to the main window, while a failed delete or log request is reported to this one. ShowListing
 * stores the node, folder and root flag that the next action reads, so a listing has to be shown
 * before the buttons have a node to address. A delete ends by asking for the same folder again,
 * which refreshes the rows.
 */
#include "cluster/ui/view_node_dlg.h"

#include <thread>

#include "cluster/cluster_settings.h"
#include "cluster/node_key.h"
#include "cluster/worker_folder.h"
#include "foundation/printf_text.h"
#include "platform/message_box.h"

namespace {

constexpr int kTemplate = 232;
constexpr int kViewNodePlacement = 0x1ffff;
constexpr int kList = 1145;
constexpr int kGoBackButton = 1252;
constexpr int kRefreshButton = 1124;
constexpr int kDeleteButton = 1007;
constexpr int kViewLogButton = 1253;
constexpr unsigned MSG_NODE_REPLY_FAILED = 32781;
constexpr const char* kParentRow = "..";
constexpr const char* kFolderType = "Folder";

// Used from the request threads, which must not open a box themselves. The window shows the text
// when it handles the message on its own thread.
void PostFailure(platform::WindowHandle window, const char* text) {
  platform::PostMessage(window, platform::MakeTextMessage(MSG_NODE_REPLY_FAILED, text));
}

}  // namespace

std::optional<NodeClientOptions> ClusterClientOptions(NodeLog* log, std::string& error) {
  NodeClientOptions o;
  auto key = LoadOrCreateNodeKey(NodeKeyPath(), error);
  if (!key) return std::nullopt;
  o.key = std::move(*key);
  o.idle = std::chrono::seconds(LoadClusterSettings().exchangeTimeoutSeconds);
  // Only a plain pointer is stored, so the caller must keep the log alive for as long as the
  // options are in use. It may be null, as the ping window passes it.
  o.log = log;
  return o;
}

void ViewNodeFolder(const NodeAddress& node, const std::string& folder,
                    platform::WindowHandle target, std::shared_ptr<NodeLog> log) {
  std::vector<unsigned char> data;
  // A folder name is sent with a closing zero byte, so "ab" becomes three bytes. An empty name
  // sends no bytes at all, which asks for the worker folder.
  if (!folder.empty()) {
    data.assign(folder.begin(), folder.end());
    data.push_back(0);
  }
  std::string error;
  auto options = ClusterClientOptions(log.get(), error);
  if (!options) {
    // Without a usable key no box is shown here. The reason goes to the log, if there is one.
    if (log) log->Append(error);
    return;
  }
  // The log is captured next to the options because they hold only its raw pointer, and the thread
  // may outlive the window that started it.
  std::thread([node, data, target, log, options = std::move(*options)] {
    const Exchange e = ExchangeWithNode(node, options, ACTION_VIEW, data);
    const auto listing = e.ok ? DecodeFolderListing(e.reply.data) : std::nullopt;
    // A failed exchange or an unreadable listing posts nothing, so the target goes on showing what
    // it had.
    if (!listing) return;
    platform::Message m = platform::MakeMessage(MSG_NODE_VIEW);
    m.data = std::make_shared<NodeListing>(NodeListing{node, *listing});
    platform::PostMessage(target, std::move(m));
  }).detach();
}

CViewNodeDlg::CViewNodeDlg(platform::ui::CWnd* parent, platform::WindowHandle mainWindow,
                           std::shared_ptr<NodeLog> log)
    : CMyDialog(kViewNodePlacement, kTemplate, parent),
      mainWindow_(mainWindow),
      log_(std::move(log)) {}

void CViewNodeDlg::DoDataExchange() {
  BindControl(kList, list_);
}

bool CViewNodeDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  list_.InsertColumn(0, "Name", 140);
  list_.InsertColumn(1, "Type", 90);
  list_.InsertColumn(2, "Size", 100);
  AddNotifyHandler(kList, platform::ui::NM_DBLCLK, [this] { OnDoubleClick(); });
  AddCommandHandler(kGoBackButton, [this] { View({}); });
  // In the worker folder the empty name is sent and not folder_, as in the delete below.
  AddCommandHandler(kRefreshButton, [this] { View(isRoot_ ? std::string() : folder_); });
  AddCommandHandler(kDeleteButton, [this] { DeleteSelectedItem(); });
  AddCommandHandler(kViewLogButton, [this] { OnViewLog(); });
  return true;
}

platform::LRESULT CViewNodeDlg::WindowProc(platform::Message& m) {
  if (m.id == MSG_NODE_REPLY_FAILED) {
    // A message without text still gives a box, with an empty text.
    platform::MessageBox(GetSafeHwnd(), m.text ? *m.text : std::string(), "Error", platform::MB_OK);
    return 0;
  }
  return CMyDialog::WindowProc(m);
}

// Every action addresses the node and folder of the last listing.
void CViewNodeDlg::ShowListing(const NodeListing& l) {
  node_ = l.node;
  folder_ = l.listing.folder;
  isRoot_ = l.listing.isRoot;
  list_.DeleteAllItems();
  // The worker folder is the top, so it gets no ".." row and its Go Back button is disabled at the
  // end.
  if (!isRoot_) {
    list_.InsertItem(0, kParentRow);
    list_.SetItemText(0, 1, kFolderType);
    list_.SetItemText(0, 2, "---");
  }
  for (const FolderEntry& e : l.listing.entries) {
    const int row = list_.InsertItem(list_.GetItemCount(), e.name);
    list_.SetItemText(row, 1, e.isFolder ? kFolderType : "File");
    list_.SetItemText(row, 2, NodeSizeText(e.size));
  }
  if (CWnd* back = GetDlgItem(kGoBackButton)) back->EnableWindow(!isRoot_);
}

void CViewNodeDlg::View(const std::string& folder) {
  ViewNodeFolder(node_, folder, mainWindow_, log_);
}

void CViewNodeDlg::OnDoubleClick() {
  const int row = list_.GetNextItem(-1, platform::ui::LVNI_SELECTED);
  // The type column decides: a file's row is ignored, and the ".." row passes because it is listed
  // as a folder.
  if (row < 0 || list_.GetItemText(row, 1) != kFolderType) return;
  const std::string name = list_.GetItemText(row, 0);
  View(name == kParentRow ? std::string() : name);
}

void CViewNodeDlg::DeleteSelectedItem() {
  const int row = list_.GetNextItem(-1, platform::ui::LVNI_SELECTED);
  if (row < 0) {
    platform::MessageBox(GetSafeHwnd(), "No item selected for deletion", "Error",
                         platform::MB_OK | platform::MB_ICONERROR);
    return;
  }
  const std::string name = list_.GetItemText(row, 0);
  // The ".." row is no item of the folder, so it is skipped without a question.
  if (name == kParentRow) return;
  if (platform::MessageBox(
          GetSafeHwnd(), PrintfText("Are you sure you wish to delete '%s'?", name.c_str()),
          "Warning", platform::MB_YESNO | platform::MB_ICONWARNING) != platform::IDYES)
    return;
  FileDeleteRequest request;
  request.isFolder = list_.GetItemText(row, 1) == kFolderType;
  // The path is relative to the worker folder and joined with a backslash: "img000.fits" in folder
  // "ds" gives "ds\img000.fits", while at the top the name stands alone.
  request.path = isRoot_ ? name : folder_ + "\\" + name;
  const std::string listed = isRoot_ ? std::string() : folder_;
  // The captures are evaluated here, on the window's thread. The request thus keeps the node and
  // folder that were confirmed, even if another listing replaces the members while it runs.
  std::thread([node = node_, listed, window = GetSafeHwnd(), target = mainWindow_, log = log_,
               data = EncodeFileDeleteRequest(request)] {
    std::string error;
    const auto options = ClusterClientOptions(log.get(), error);
    if (!options) {
      PostFailure(window, error.c_str());
      return;
    }
    const Exchange e = ExchangeWithNode(node, *options, ACTION_FILE_DELETE, data);
    // The node confirms with a first byte of 1. An empty reply or another value counts as a
    // failure, like a broken exchange.
    if (e.ok && !e.reply.data.empty() && e.reply.data[0] == 1)
      ViewNodeFolder(node, listed, target, log);
    else
      PostFailure(window, "Unable to delete at this time");
  }).detach();
}

void CViewNodeDlg::OnViewLog() {
  std::thread([node = node_, window = GetSafeHwnd(), target = mainWindow_, log = log_] {
    std::string error;
    const auto options = ClusterClientOptions(log.get(), error);
    if (!options) {
      PostFailure(window, error.c_str());
      return;
    }
    const Exchange e = ExchangeWithNode(node, *options, ACTION_VIEW_LOG, {});
    // An empty reply is treated as a failure too, so the log window is not opened without text.
    if (!e.ok || e.reply.data.empty()) {
      PostFailure(window, "Unable to view log file at this time");
      return;
    }
    platform::PostMessage(
        target, platform::MakeTextMessage(MSG_NODE_LOG_TEXT,
                                          std::string(e.reply.data.begin(), e.reply.data.end())));
  }).detach();
}
