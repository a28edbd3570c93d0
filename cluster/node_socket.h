#pragma once
// TCP for the cluster: a socket that closes itself, listening and connecting over IPv4, and
// whole messages moved in pieces of 4096 bytes under an idle limit.

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "cluster/byte_budget.h"
#include "cluster/node_protocol.h"

class NodeSocket {
 public:
  NodeSocket() = default;
  explicit NodeSocket(int fd) : fd_(fd) {}
  ~NodeSocket() { Close(); }
  NodeSocket(NodeSocket&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  NodeSocket& operator=(NodeSocket&& other) noexcept;
  NodeSocket(const NodeSocket&) = delete;
  NodeSocket& operator=(const NodeSocket&) = delete;

  int fd() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  void Close();
  // Wakes a thread blocked on the socket (any thread).
  void Shutdown() const;

 private:
  int fd_ = -1;
};

constexpr std::size_t kTransferPiece = 4096;
using Idle = std::chrono::milliseconds;

// Listening, non-blocking; invalid with the reason in error.
NodeSocket ListenOn(const std::string& address, int port, std::string& error);
// The port a listening socket is bound to.
int LocalPort(const NodeSocket& socket);
// An accepted connection, or invalid when none arrived within wait.
NodeSocket AcceptOne(const NodeSocket& listener, Idle wait, std::string& peer);
// Connected within limit; invalid with "resolve", "socket" or "connect" in failure.
NodeSocket ConnectTo(const std::string& host, int port, Idle limit, std::string& failure);

enum class Transfer { kDone, kClosed, kReset, kTimedOut, kStopped };
// Every byte; each piece must move within idle. stop, when given, is asked between pieces.
Transfer SendAll(const NodeSocket& s, std::span<const unsigned char> bytes, Idle idle,
                 const std::function<bool()>& stop = {});
Transfer ReceiveAll(const NodeSocket& s, std::span<unsigned char> bytes, Idle idle,
                    const std::function<bool()>& stop = {});

struct NodeMessage {
  NodeMessageHeader header;
  std::vector<unsigned char> data;
};

enum class Received {
  kMessage,
  kClosed,
  kReset,
  kTimedOut,
  kStopped,
  kBadVersion,
  kTooLong,
  kOverBudget
};
struct ReceiveResult {
  Received outcome = Received::kClosed;
  NodeMessage message;
  BudgetHold hold;  // the message's bytes, until the result is done with
};
// One message; the header's length is checked against maxLength(action), and the data block
// grows as its bytes arrive, each growth taken from budget when one is given. idle bounds the
// wait for each piece.
ReceiveResult ReceiveMessage(const NodeSocket& s, Idle idle,
                             const std::function<std::int64_t(std::int32_t)>& maxLength,
                             const std::function<bool()>& stop = {}, ByteBudget* budget = nullptr);
Transfer SendNodeMessage(const NodeSocket& s, std::int32_t action,
                         std::span<const unsigned char> data, Idle idle,
                         const std::function<bool()>& stop = {});
// A header with the given version, for a peer that speaks another protocol.
Transfer SendRawHeader(const NodeSocket& s, const NodeMessageHeader& header, Idle idle);
