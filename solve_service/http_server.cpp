#include "solve_service/http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <optional>

namespace solve_service {
namespace {

using Clock = std::chrono::steady_clock;

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// One connection's reads and writes, each waiting at most until the request's deadline or a
// stop of the server.
class Channel {
 public:
  Channel(int fd, int wakeFd, Clock::time_point deadline)
      : fd_(fd), wakeFd_(wakeFd), deadline_(deadline) {}

  void SetDeadline(Clock::time_point deadline) { deadline_ = deadline; }

  // Appends what arrives (at most maxBytes); false on end, error, stop or deadline.
  bool ReadSome(std::string& into, std::size_t maxBytes) {
    if (!WaitFor(POLLIN)) return false;
    char buffer[16384];
    const ssize_t got = ::recv(fd_, buffer, std::min(sizeof buffer, maxBytes), 0);
    if (got <= 0) return false;
    into.append(buffer, static_cast<std::size_t>(got));
    return true;
  }

  bool WriteAll(std::string_view bytes) {
    while (!bytes.empty()) {
      if (!WaitFor(POLLOUT)) return false;
      const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent < 0 && errno == EINTR) continue;
      if (sent <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
  }

 private:
  bool WaitFor(short events) {
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
      if (left <= 0) return false;
      pollfd fds[2] = {{fd_, events, 0}, {wakeFd_, POLLIN, 0}};
      const int ready = ::poll(fds, 2, static_cast<int>(left));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0 || fds[1].revents != 0) return false;
      return (fds[0].revents & (events | POLLHUP | POLLERR)) != 0;
    }
  }

  int fd_;
  int wakeFd_;
  Clock::time_point deadline_;
};

std::string FormatResponse(const HttpResponse& response) {
  std::string text = "HTTP/1.1 " + std::to_string(response.status) + " " +
                     std::string(StatusReason(response.status)) + "\r\n";
  text += "Content-Type: " + response.contentType + "\r\n";
  text += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
  for (const auto& [name, value] : response.headers) text += name + ": " + value + "\r\n";
  text += "Connection: close\r\n\r\n";
  text += response.body;
  return text;
}

HttpResponse Plain(int status) {
  return {status, "text/plain", std::string(StatusReason(status))};
}

// The request line and the headers; false when they are not HTTP/1.x.
bool ParseHead(std::string_view head, HttpRequest& request) {
  const std::size_t lineEnd = head.find("\r\n");
  const std::string_view line = head.substr(0, lineEnd);
  const std::size_t firstSpace = line.find(' ');
  const std::size_t secondSpace = line.find(' ', firstSpace + 1);
  if (firstSpace == std::string_view::npos || secondSpace == std::string_view::npos) return false;
  if (!line.substr(secondSpace + 1).starts_with("HTTP/1.")) return false;
  request.method = std::string(line.substr(0, firstSpace));
  const std::string_view target = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
  if (target.empty() || target.front() != '/') return false;
  const std::size_t question = target.find('?');
  request.path = std::string(target.substr(0, question));
  if (question != std::string_view::npos) request.query = std::string(target.substr(question + 1));
  std::size_t at = lineEnd == std::string_view::npos ? head.size() : lineEnd + 2;
  while (at < head.size()) {
    const std::size_t end = std::min(head.find("\r\n", at), head.size());
    const std::string_view field = head.substr(at, end - at);
    const std::size_t colon = field.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    request.headers.emplace_back(std::string(field.substr(0, colon)),
                                 std::string(Trim(field.substr(colon + 1))));
    at = end + 2;
  }
  return true;
}

std::optional<std::size_t> ParseLength(std::string_view text) {
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
  return value;
}

}  // namespace

std::string_view HttpRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (EqualsNoCase(key, name)) return value;
  }
  return {};
}

std::string_view StatusReason(int status) {
  switch (status) {
    case 100:
      return "Continue";
    case 200:
      return "OK";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 411:
      return "Length Required";
    case 413:
      return "Content Too Large";
    case 429:
      return "Too Many Requests";
    case 431:
      return "Request Header Fields Too Large";
    case 501:
      return "Not Implemented";
    case 503:
      return "Service Unavailable";
    default:
      return "Internal Server Error";
  }
}

// kReading until the whole request is in; then kServing, unless the accept loop took the slot
// back first (kEvicted).
enum class PeerState { kReading, kServing, kEvicted };

struct HttpServer::Peer {
  UniqueFd socket;
  std::string address;
  std::atomic<PeerState> state{PeerState::kReading};
  std::atomic<bool> finished{false};
};

HttpServer::HttpServer(HttpHandler handler, HttpLimits limits)
    : handler_(std::move(handler)), limits_(limits) {}

HttpServer::~HttpServer() {
  Stop();
}

std::string HttpServer::Start(std::string_view address, int port) {
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = htons(static_cast<std::uint16_t>(port));
  if (port < 0 || port > 65535 ||
      ::inet_pton(AF_INET, std::string(address).c_str(), &where.sin_addr) != 1) {
    return "not an IPv4 address and port: " + std::string(address) + ":" + std::to_string(port);
  }
  listener_ = UniqueFd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  const int yes = 1;
  if (!listener_ ||
      ::setsockopt(listener_.get(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) != 0 ||
      ::bind(listener_.get(), reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0 ||
      ::listen(listener_.get(), 64) != 0) {
    return "cannot listen on " + std::string(address) + ":" + std::to_string(port) + ": " +
           std::string(std::strerror(errno));
  }
  socklen_t length = sizeof where;
  ::getsockname(listener_.get(), reinterpret_cast<sockaddr*>(&where), &length);
  port_ = ntohs(where.sin_port);
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return "cannot create the stop pipe";
  wakeRead_ = UniqueFd(pipeFds[0]);
  wakeWrite_ = UniqueFd(pipeFds[1]);
  acceptThread_ = std::thread([this] { AcceptLoop(); });
  return {};
}

void HttpServer::Stop() {
  if (!acceptThread_.joinable()) return;
  stopping_ = true;
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = ::write(wakeWrite_.get(), &byte, 1);
  acceptThread_.join();
  ReapFinished(true);
}

void HttpServer::AcceptLoop() {
  while (!stopping_) {
    pollfd fds[2] = {{listener_.get(), POLLIN, 0}, {wakeRead_.get(), POLLIN, 0}};
    if (::poll(fds, 2, 1000) < 0 && errno != EINTR) break;
    ReapFinished(false);
    if (fds[1].revents != 0) break;
    if ((fds[0].revents & POLLIN) == 0) continue;
    UniqueFd socket(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (socket) Admit(std::move(socket));
  }
}

void HttpServer::Admit(UniqueFd socket) {
  if (!FreeASlot()) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(1000);
    Channel(socket.get(), wakeRead_.get(), deadline).WriteAll(FormatResponse(Plain(503)));
    return;
  }
  auto peer = std::make_shared<Peer>();
  sockaddr_in from{};
  socklen_t length = sizeof from;
  char text[INET_ADDRSTRLEN] = "";
  if (::getpeername(socket.get(), reinterpret_cast<sockaddr*>(&from), &length) == 0) {
    ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
  }
  peer->address = text;
  peer->socket = std::move(socket);
  connections_.push_back({std::thread([this, peer] {
                            Serve(*peer);
                            peer->finished = true;
                          }),
                          peer});
}

// Whether a new connection may be served: a slot is free, or the oldest connection that has
// not sent its whole request yet gives its slot up.
bool HttpServer::FreeASlot() {
  const auto holdsSlot = [](const Connection& c) {
    return !c.peer->finished && c.peer->state != PeerState::kEvicted;
  };
  if (std::count_if(connections_.begin(), connections_.end(), holdsSlot) < limits_.maxConnections) {
    return true;
  }
  for (Connection& c : connections_) {
    auto reading = PeerState::kReading;
    if (!c.peer->state.compare_exchange_strong(reading, PeerState::kEvicted)) continue;
    // Wakes its thread, which ends at once; the descriptor stays open until the thread is joined.
    ::shutdown(c.peer->socket.get(), SHUT_RDWR);
    return true;
  }
  return false;
}

void HttpServer::ReapFinished(bool all) {
  for (auto it = connections_.begin(); it != connections_.end();) {
    // An evicted connection's thread is ending already: joining it keeps the thread count bound.
    if (all || it->peer->finished || it->peer->state == PeerState::kEvicted) {
      it->thread.join();
      it = connections_.erase(it);
    } else {
      ++it;
    }
  }
}

namespace {

// The request read from the channel, or the status that refuses it; 0 when the connection
// ended or timed out first.
int ReadRequest(Channel& channel, const HttpLimits& limits, Clock::time_point requestDeadline,
                HttpRequest& request) {
  std::string data;
  std::size_t headEnd;
  while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
    if (data.size() >= limits.maxHeaderBytes) return 431;
    if (!channel.ReadSome(data, limits.maxHeaderBytes - data.size())) return 0;
  }
  channel.SetDeadline(requestDeadline);
  if (!ParseHead(std::string_view(data).substr(0, headEnd), request)) return 400;
  if (!request.Header("Transfer-Encoding").empty()) return 501;
  const std::string_view lengthText = request.Header("Content-Length");
  if (lengthText.empty() && request.method == "POST") return 411;
  const auto length = lengthText.empty() ? std::optional<std::size_t>(0) : ParseLength(lengthText);
  if (!length) return 400;
  if (*length > limits.maxBodyBytes) return 413;
  request.body = data.substr(headEnd + 4);
  if (request.body.size() > *length) return 400;
  if (request.body.size() < *length && EqualsNoCase(request.Header("Expect"), "100-continue") &&
      !channel.WriteAll("HTTP/1.1 100 Continue\r\n\r\n")) {
    return 0;
  }
  request.body.reserve(*length);
  while (request.body.size() < *length) {
    if (!channel.ReadSome(request.body, *length - request.body.size())) return 0;
  }
  return 200;
}

}  // namespace

void HttpServer::Serve(Peer& peer) {
  const auto connected = Clock::now();
  const auto requestDeadline = connected + std::chrono::milliseconds(limits_.requestTimeoutMs);
  const auto headDeadline =
      std::min(requestDeadline, connected + std::chrono::milliseconds(limits_.headerTimeoutMs));
  Channel channel(peer.socket.get(), wakeRead_.get(), headDeadline);
  HttpRequest request;
  request.peer = peer.address;
  const int status = ReadRequest(channel, limits_, requestDeadline, request);
  auto reading = PeerState::kReading;
  if (!peer.state.compare_exchange_strong(reading, PeerState::kServing)) return;
  if (status == 200) {
    channel.WriteAll(FormatResponse(handler_(request)));
  } else if (status != 0) {
    channel.WriteAll(FormatResponse(Plain(status)));
  }
  peer.socket.Close();  // the answer is complete now, not once the thread is joined
}

}  // namespace solve_service
