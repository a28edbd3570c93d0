#pragma once
// The worker node's TCP server: one thread accepts, each connection has a thread of its own,
// and requests are handled one at a time. A connection must come from an allowed controller
// and answer the key challenge before any request is read.

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cluster/cluster_settings.h"
#include "cluster/node_key.h"
#include "cluster/node_log.h"
#include "cluster/node_protocol.h"
#include "cluster/node_socket.h"

// What the server asks of the program that runs the shares.
class NodeHost {
 public:
  virtual ~NodeHost() = default;
  // Device, device name and memory.
  virtual NodeInfo DeviceInfo() = 0;
  // The job head and the dataset's files; false when the share could not start.
  virtual bool StartJob(const std::vector<unsigned char>& head, std::vector<std::string> paths,
                        const std::string& folder) = 0;
  virtual NodeStateReport State() = 0;
  // The packed detections of the last share (int32 count first), handed over once.
  virtual std::vector<unsigned char> TakeResult() = 0;
  virtual void EndRun() = 0;
  virtual void Cancel() = 0;
  virtual void Restart() = 0;
};

struct NodeServerConfig {
  int nodeIndex = 0;
  int port = 4500;
  int device = -1;
  std::string workerFolder;
  ClusterSettings settings;
  NodeKey key;
};

class NodeServer {
 public:
  NodeServer(NodeServerConfig config, NodeHost& host, NodeLog& log);
  ~NodeServer();
  NodeServer(const NodeServer&) = delete;
  NodeServer& operator=(const NodeServer&) = delete;

  // Binds and starts the thread; false (logged) when the socket cannot be set up.
  bool Start();
  void Stop();
  int port() const { return port_; }

 private:
  struct Connection {
    NodeSocket socket;
    std::string peer;
    std::thread thread;
    std::atomic<bool> done{false};
    bool proven = false;   // answered the key challenge; under connectionsMutex_
    bool dropped = false;  // closed to make room; under connectionsMutex_
    // Its lines, held until it is more than a status poll; those of a poll that found the state
    // unchanged are dropped.
    std::vector<std::string> held;
    bool holding = true;
    bool unchangedPoll = false;
  };
  void AcceptLoop();
  // Under connectionsMutex_: false when every slot is taken by a connection that proved the key.
  bool MakeRoomFor(const std::string& peer);
  bool Prove(Connection& c);
  void Serve(Connection& c);
  bool Authenticate(Connection& c);
  // A line of the connection: held while it holds its lines. Tell releases them first.
  void Hold(Connection& c, std::string line);
  void Tell(Connection& c, const std::string& line);
  void Release(Connection& c);
  // False when the connection is to be closed.
  bool Handle(Connection& c, const NodeMessage& m);
  bool Reply(Connection& c, std::int32_t action, std::span<const unsigned char> data);
  void ReapConnections(bool all);
  NodeInfo PingInfo();
  void HandleStatus(Connection& c, const NodeMessage& m);
  void HandleUpload(Connection& c, const NodeMessage& m);
  void HandleCompute(Connection& c, const NodeMessage& m);

  NodeServerConfig config_;
  NodeHost& host_;
  NodeLog& log_;
  NodeSocket listener_;
  int port_ = 0;
  std::thread acceptThread_;
  std::atomic<bool> stop_{false};
  std::mutex connectionsMutex_;
  std::list<std::unique_ptr<Connection>> connections_;
  std::mutex handlerMutex_;
  int lastPolledState_ = -1;  // under handlerMutex_
  ByteBudget receiving_{config_.settings.maxBytesInFlight};
};

constexpr int kMaxNodeConnections = 32;
// Connections that have not answered the key challenge yet, from one address and from all; the
// other slots are kept for connections that proved the key. A newcomer closes the oldest
// waiting connection beyond either cap, so connections that send nothing lock no one out.
constexpr int kMaxWaitingPerAddress = 4;
constexpr int kMaxWaitingConnections = 24;
