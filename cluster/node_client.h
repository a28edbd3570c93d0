#pragma once
// One request to a worker node on a connection of its own: connect, answer the key challenge,
// send, wait for the reply under the idle limit, close. Every step is logged by node name.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cluster/node_key.h"
#include "cluster/node_log.h"
#include "cluster/node_socket.h"

struct NodeAddress {
  std::string name;
  std::string hostname;
  int port = 0;
};

struct NodeClientOptions {
  NodeKey key;
  Idle idle = std::chrono::seconds(30);
  NodeLog* log = nullptr;
  std::function<bool()> stop;  // asked between pieces; true ends the exchange
};

struct Exchange {
  bool ok = false;
  NodeMessage reply;
  std::string failure;  // the logged reason when not ok
};

// The reply of the request; ACTION_RESTART and status kinds 2 and 3 expect none.
Exchange ExchangeWithNode(const NodeAddress& node, const NodeClientOptions& options,
                          std::int32_t action, std::span<const unsigned char> data);

struct UploadFile {
  std::string path;
  std::string fileName;
  double time = 0.0;
};
// The files on one connection, each acknowledged before the next; progress(percent) after
// each acknowledgement but the last. Failure names the file or the step that failed.
Exchange UploadDataset(const NodeAddress& node, const NodeClientOptions& options,
                       const std::string& dataset, std::span<const UploadFile> files,
                       const std::function<void(int)>& progress);

// The reply's largest data block, by reply action.
std::int64_t MaxReplyLength(std::int32_t action);
