#pragma once
// A small HTTP/1.1 server on POSIX sockets: one request per connection, every length bounded
// before it is read, the head and the whole request each under a deadline. The handler runs on
// the connection's thread. When every slot is taken, the oldest connection still sending its
// request gives its slot to the new one, so idle and slow peers cannot lock out prompt ones.

#include <atomic>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/unique_fd.h"

namespace solve_service {

struct HttpRequest {
  std::string method;
  std::string path;   // the target up to any '?'
  std::string query;  // after the '?', if any
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string peer;  // the client's IPv4 address

  // The first header of that name (case-insensitive); empty when absent.
  std::string_view Header(std::string_view name) const;
};

struct HttpResponse {
  int status = 200;
  std::string contentType = "text/plain";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers = {};  // beyond type, length, close
};

using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;

struct HttpLimits {
  std::size_t maxHeaderBytes = 16 * 1024;
  std::size_t maxBodyBytes = 1024 * 1024;
  int headerTimeoutMs = 5000;    // the request line and headers, from the connection on
  int requestTimeoutMs = 15000;  // the whole request, from the connection on
  int maxConnections = 16;       // connections served at once
};

class HttpServer {
 public:
  HttpServer(HttpHandler handler, HttpLimits limits);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds an IPv4 address (port 0: a free one) and starts serving; an error text on failure.
  std::string Start(std::string_view address, int port);
  int port() const { return port_; }
  // Stops accepting, interrupts open connections and joins every thread.
  void Stop();

 private:
  struct Peer;
  struct Connection {
    std::thread thread;
    std::shared_ptr<Peer> peer;
  };

  void AcceptLoop();
  void Admit(UniqueFd socket);
  bool FreeASlot();
  void Serve(Peer& peer);
  void ReapFinished(bool all);

  HttpHandler handler_;
  HttpLimits limits_;
  UniqueFd listener_;
  UniqueFd wakeRead_;
  UniqueFd wakeWrite_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptThread_;
  std::list<Connection> connections_;
};

// The reason phrase of a status code this server sends.
std::string_view StatusReason(int status);

}  // namespace solve_service
