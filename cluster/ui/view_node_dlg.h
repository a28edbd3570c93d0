#pragma once
// CViewNodeDlg: the "View Node" window (template 232): the worker folder of one node browsed
// over the network, files and folders deleted there, and the node's log asked for. Every
// request runs on a thread of its own; a listing reaches the window through the main window
// (MSG_NODE_VIEW), which creates or shows it.

#include <memory>
#include <optional>
#include <string>

#include "cluster/node_client.h"
#include "cluster/node_protocol.h"
#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_list_ctrl.h"

// Posted to the main window with a NodeListing: show it in the node view window.
constexpr unsigned MSG_NODE_VIEW = 32780;
// Posted to the main window with the log's text: the log text window shows it.
constexpr unsigned MSG_NODE_LOG_TEXT = 32783;

struct NodeListing {
  NodeAddress node;
  FolderListing listing;
};

// ACTION_VIEW of the folder (empty: the worker folder); the listing goes to target as
// MSG_NODE_VIEW.
void ViewNodeFolder(const NodeAddress& node, const std::string& folder,
                    platform::WindowHandle target, std::shared_ptr<NodeLog> log);
// The client options every cluster window uses: the data folder's key, the exchange limit;
// nothing, with the key loader's reason in error, when there is no key that may be used.
std::optional<NodeClientOptions> ClusterClientOptions(NodeLog* log, std::string& error);

class CViewNodeDlg : public CMyDialog {
 public:
  // mainWindow gets the listings and the log text of the requests.
  CViewNodeDlg(platform::ui::CWnd* parent, platform::WindowHandle mainWindow,
               std::shared_ptr<NodeLog> log);
  void DoDataExchange() override;
  bool OnInitDialog() override;
  platform::LRESULT WindowProc(platform::Message& message) override;

  void ShowListing(const NodeListing& listing);
  void OnDoubleClick();
  void DeleteSelectedItem();
  void OnViewLog();
  CMyListCtrlReg& List() { return list_; }
  const NodeAddress& Node() const { return node_; }

 private:
  void View(const std::string& folder);
  NodeAddress node_;
  std::string folder_;
  bool isRoot_ = true;
  platform::WindowHandle mainWindow_;
  std::shared_ptr<NodeLog> log_;
  CMyListCtrlReg list_;
};
