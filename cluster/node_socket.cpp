#include "cluster/node_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr auto kStopCheck = Idle(200);

bool SetNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL, 0);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// kDone when the socket is ready for events within idle.
Transfer WaitFor(int fd, short events, Idle idle, const std::function<bool()>& stop) {
  const auto end = std::chrono::steady_clock::now() + idle;
  for (;;) {
    if (stop && stop()) return Transfer::kStopped;
    const auto left = std::chrono::duration_cast<Idle>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return Transfer::kTimedOut;
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, static_cast<int>(std::min(left, kStopCheck).count()));
    if (n > 0) return Transfer::kDone;
    if (n < 0 && errno != EINTR) return Transfer::kReset;
  }
}

}  // namespace

NodeSocket& NodeSocket::operator=(NodeSocket&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

void NodeSocket::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void NodeSocket::Shutdown() const {
  if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}

NodeSocket ListenOn(const std::string& address, int port, std::string& error) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  if (port < 0 || port > 65535 || ::inet_pton(AF_INET, address.c_str(), &a.sin_addr) != 1) {
    error = "getaddrinfo(...) failed";
    return {};
  }
  NodeSocket s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP));
  if (!s.valid()) {
    error = "socket(...) failed to create listening socket";
    return {};
  }
  if (!SetNonBlocking(s.fd())) {
    error = "ioctlsocket(...) failed to set listening socket as non-blocking";
    return {};
  }
  const int one = 1;
  if (::setsockopt(s.fd(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0) {
    error = "setsockopt(...) failed to set SO_REUSEADDR parameter";
    return {};
  }
  if (::bind(s.fd(), reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    error = "bind(...) failed to bind listening socket";
    return {};
  }
  if (::listen(s.fd(), SOMAXCONN) != 0) {
    error = "listen(...) failed to activate listening socket";
    return {};
  }
  return s;
}

int LocalPort(const NodeSocket& socket) {
  sockaddr_in a{};
  socklen_t length = sizeof a;
  if (::getsockname(socket.fd(), reinterpret_cast<sockaddr*>(&a), &length) != 0) return 0;
  return ntohs(a.sin_port);
}

NodeSocket AcceptOne(const NodeSocket& listener, Idle wait, std::string& peer) {
  pollfd p{listener.fd(), POLLIN, 0};
  if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) return {};
  sockaddr_in a{};
  socklen_t length = sizeof a;
  NodeSocket s(::accept4(listener.fd(), reinterpret_cast<sockaddr*>(&a), &length,
                         SOCK_CLOEXEC | SOCK_NONBLOCK));
  if (!s.valid()) return {};
  char text[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
  peer = text;
  const int one = 1;
  ::setsockopt(s.fd(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return s;
}

NodeSocket ConnectTo(const std::string& host, int port, Idle limit, std::string& failure) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
    failure = "resolve";
    return {};
  }
  NodeSocket s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_TCP));
  if (!s.valid()) {
    ::freeaddrinfo(found);
    failure = "socket";
    return {};
  }
  const int rc = ::connect(s.fd(), found->ai_addr, found->ai_addrlen);
  ::freeaddrinfo(found);
  int error = rc == 0 ? 0 : errno;
  if (error == EINPROGRESS && WaitFor(s.fd(), POLLOUT, limit, {}) == Transfer::kDone) {
    socklen_t length = sizeof error;
    ::getsockopt(s.fd(), SOL_SOCKET, SO_ERROR, &error, &length);
  }
  if (error != 0) {
    failure = "connect";
    return {};
  }
  const int one = 1;
  ::setsockopt(s.fd(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return s;
}

Transfer SendAll(const NodeSocket& s, std::span<const unsigned char> bytes, Idle idle,
                 const std::function<bool()>& stop) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    if (Transfer w = WaitFor(s.fd(), POLLOUT, idle, stop); w != Transfer::kDone) return w;
    const std::size_t piece = std::min(kTransferPiece, bytes.size() - done);
    const ssize_t n = ::send(s.fd(), bytes.data() + done, piece, MSG_NOSIGNAL);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
    if (n <= 0) return Transfer::kReset;
    done += static_cast<std::size_t>(n);
  }
  return Transfer::kDone;
}

Transfer ReceiveAll(const NodeSocket& s, std::span<unsigned char> bytes, Idle idle,
                    const std::function<bool()>& stop) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    if (Transfer w = WaitFor(s.fd(), POLLIN, idle, stop); w != Transfer::kDone) return w;
    const std::size_t piece = std::min(kTransferPiece, bytes.size() - done);
    const ssize_t n = ::recv(s.fd(), bytes.data() + done, piece, 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
    if (n == 0) return Transfer::kClosed;
    if (n < 0) return Transfer::kReset;
    done += static_cast<std::size_t>(n);
  }
  return Transfer::kDone;
}

namespace {

Received FromTransfer(Transfer t) {
  switch (t) {
    case Transfer::kClosed:
      return Received::kClosed;
    case Transfer::kTimedOut:
      return Received::kTimedOut;
    case Transfer::kStopped:
      return Received::kStopped;
    default:
      return Received::kReset;
  }
}

// Doubles the buffer as it fills, so an announced length takes no memory before its bytes.
Received ReceiveData(const NodeSocket& s, std::size_t length, Idle idle,
                     const std::function<bool()>& stop, std::vector<unsigned char>& data,
                     BudgetHold& hold) {
  constexpr std::size_t kFirstBlock = 64 * 1024;
  while (data.size() < length) {
    const std::size_t done = data.size();
    const std::size_t grown = std::min(length, std::max(kFirstBlock, 2 * done));
    if (!hold.Add(static_cast<std::int64_t>(grown - done))) return Received::kOverBudget;
    data.resize(grown);
    if (Transfer t = ReceiveAll(s, std::span(data).subspan(done), idle, stop); t != Transfer::kDone)
      return FromTransfer(t);
  }
  return Received::kMessage;
}

}  // namespace

ReceiveResult ReceiveMessage(const NodeSocket& s, Idle idle,
                             const std::function<std::int64_t(std::int32_t)>& maxLength,
                             const std::function<bool()>& stop, ByteBudget* budget) {
  ReceiveResult result;
  std::array<unsigned char, kNodeHeaderBytes> head{};
  if (Transfer t = ReceiveAll(s, head, idle, stop); t != Transfer::kDone) {
    result.outcome = FromTransfer(t);
    return result;
  }
  result.message.header = DecodeHeader(head);
  const NodeMessageHeader& h = result.message.header;
  if (h.version != kNodeProtocolVersion) {
    result.outcome = Received::kBadVersion;
    return result;
  }
  if (h.length < 0 || h.length > maxLength(h.action)) {
    result.outcome = Received::kTooLong;
    return result;
  }
  result.hold = BudgetHold(budget);
  result.outcome = ReceiveData(s, static_cast<std::size_t>(h.length), idle, stop,
                               result.message.data, result.hold);
  return result;
}

Transfer SendNodeMessage(const NodeSocket& s, std::int32_t action,
                         std::span<const unsigned char> data, Idle idle,
                         const std::function<bool()>& stop) {
  NodeMessageHeader h;
  h.action = action;
  h.length = static_cast<std::int64_t>(data.size());
  const auto head = EncodeHeader(h);
  if (Transfer t = SendAll(s, head, idle, stop); t != Transfer::kDone) return t;
  return SendAll(s, data, idle, stop);
}

Transfer SendRawHeader(const NodeSocket& s, const NodeMessageHeader& header, Idle idle) {
  return SendAll(s, EncodeHeader(header), idle);
}
