/*
 * Runs the server on a free loopback port and plays peers that stall, reconnect or finish late, to
 * see who gets an answer and who is cut. The fixture owns the server, whose handler echoes the
 * peer's address; OpenUnfinished takes up a slot with a partial request, and Prompt makes one
 * whole exchange. The stalling tests set long deadlines, so that a quick close can come only from
 * a slot being given up or from the one deadline made short.
 */
#include "solve_service/http_server.h"

#include <poll.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/solve_service_client.h"

namespace solve_service {
namespace {

using test::OpenConnection;
using test::SendAndRead;

constexpr std::string_view kPrompt = "GET /ping HTTP/1.1\r\nHost: x\r\n\r\n";

// Requests their senders never finish.
constexpr struct {
  const char* what;
  std::string_view bytes;
} kUnfinished[] = {
    {"unfinished request line", "GET /ping HT"},
    {"headers without their end", "GET /ping HTTP/1.1\r\nHost: x\r\n"},
    {"body cut short", "POST /ping HTTP/1.1\r\nContent-Length: 100\r\n\r\nabc"},
};

class HttpServerTest : public ::testing::Test {
 protected:
  void StartServer(HttpLimits limits) {
    server_ = std::make_unique<HttpServer>(
        [](const HttpRequest& request) {
          return HttpResponse{200, "text/plain", "pong to " + request.peer + "\n"};
        },
        limits);
    ASSERT_EQ(server_->Start("127.0.0.1", 0), "");
  }

  UniqueFd OpenUnfinished(std::string_view bytes) {
    UniqueFd fd = OpenConnection(server_->port());
    // MSG_NOSIGNAL makes a send to a peer that has already closed fail with an error; a SIGPIPE
    // would end the whole test program.
    if (fd) ::send(fd.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    return fd;
  }

  // A failed connection gives an empty string, which fails the callers' check for a 200 like a
  // wrong answer does.
  std::string Prompt() {
    const UniqueFd fd = OpenConnection(server_->port());
    return fd ? SendAndRead(fd.get(), kPrompt) : std::string();
  }

  std::unique_ptr<HttpServer> server_;
};

// Deadlines long enough that only giving slots back can serve the prompt client.
HttpLimits PatientLimits(int slots) {
  HttpLimits limits;
  limits.maxConnections = slots;
  limits.headerTimeoutMs = 600000;
  limits.requestTimeoutMs = 600000;
  return limits;
}

TEST_F(HttpServerTest, UnfinishedRequestsGiveTheirSlotsToAPromptOne) {
  StartServer(PatientLimits(4));
  for (const auto& c : kUnfinished) {
    SCOPED_TRACE(c.what);
    std::vector<UniqueFd> idle;
    // Twelve peers compete for four slots, and all stay open in the vector, so no slot comes free
    // by a client leaving.
    for (int i = 0; i < 12; ++i) idle.push_back(OpenUnfinished(c.bytes));
    EXPECT_TRUE(Prompt().starts_with("HTTP/1.1 200 OK\r\n"));
    // The oldest gave way first: its server side is closed without an answer.
    bool closed = false;
    EXPECT_EQ(SendAndRead(idle.front().get(), "", &closed), "");
    EXPECT_TRUE(closed);
  }
}

TEST_F(HttpServerTest, PeersThatReopenWhenCutDoNotLockOutAPromptClient) {
  StartServer(PatientLimits(16));
  std::atomic<bool> ready{false}, done{false};
  std::thread hostile([&] {
    std::vector<UniqueFd> idle;
    for (int i = 0; i < 20; ++i) idle.push_back(OpenUnfinished(kUnfinished[0].bytes));
    ready = true;
    while (!done) {
      std::vector<pollfd> fds;
      for (const UniqueFd& fd : idle) fds.push_back({fd.get(), POLLIN, 0});
      ::poll(fds.data(), fds.size(), 10);
      for (std::size_t i = 0; i < fds.size(); ++i) {
        // The new connection takes the same index, so idle and the next round's fds stay in step.
        if (fds[i].revents != 0) idle[i] = OpenUnfinished(kUnfinished[0].bytes);
      }
    }
  });
  while (!ready) std::this_thread::yield();
  int answered = 0;
  // One try may itself be cut by the reopening peers before it is answered, so a single answer
  // within 50 tries is enough.
  for (int attempt = 0; attempt < 50 && answered == 0; ++attempt) {
    answered += Prompt().starts_with("HTTP/1.1 200 OK\r\n") ? 1 : 0;
  }
  // Must come before the join, since the thread loops until it sees this.
  done = true;
  hostile.join();
  EXPECT_EQ(answered, 1);
}

TEST_F(HttpServerTest, HeadDeadlineEndsAnIdlePeerButLeavesTheBodyItsOwnTime) {
  HttpLimits limits = PatientLimits(4);
  limits.headerTimeoutMs = 500;
  StartServer(limits);
  const UniqueFd idle = OpenUnfinished(kUnfinished[0].bytes);
  bool closed = false;
  EXPECT_EQ(SendAndRead(idle.get(), "", &closed), "");
  EXPECT_TRUE(closed);  // not left waiting for the whole request's deadline

  const UniqueFd slow = OpenUnfinished("POST /ping HTTP/1.1\r\nContent-Length: 4\r\n\r\nab");
  // 1200 ms is well past the 500 ms head deadline, but the head arrived whole at the start. The
  // late "cd" completes the 4 bytes announced.
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  EXPECT_TRUE(SendAndRead(slow.get(), "cd").starts_with("HTTP/1.1 200 OK\r\n"));
}

TEST_F(HttpServerTest, HandlerSeesThePeersAddress) {
  StartServer(HttpLimits{});
  for (const char* from : {"127.0.0.1", "127.0.0.2"}) {
    const UniqueFd fd = OpenConnection(server_->port(), from);
    EXPECT_TRUE(SendAndRead(fd.get(), kPrompt).ends_with(std::string("pong to ") + from + "\n"))
        << from;
  }
}

}  // namespace
}  // namespace solve_service
