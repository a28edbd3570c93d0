/*
 * Runs HttpGetToMemory against servers on the loopback interface and checks which answers count as
 * a body. A plain HTTP server offers one route per situation (missing, empty, echoed, large,
 * broken off, late), and a TLS server covers the certificate check. Each test builds its own
 * server, so the values recorded by the echo route start fresh.
 */
#include "comets/http_get_to_memory.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "tests/loopback_server.h"
#include "tests/test_certificate.h"
#include "tests/test_support.h"

namespace {

using varnu::test::Loopback;

// The routes are registered in the constructor before Start, and some capture this, so the object
// must stay in place while it serves. The recorded fields are written while a request is handled
// and read by the test after the call has returned.
struct Server {
  Loopback<> http;
  std::string lastTarget, lastToken;
  bool sawToken = false;

  Server() {
    auto& s = http.server();
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    s.Get("/empty", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("", "text/plain");
    });
    s.Get("/echo", [this](const httplib::Request& req, httplib::Response& res) {
      lastTarget = req.target;
      sawToken = req.has_header("X-Token");
      lastToken = req.get_header_value("X-Token");
      res.set_content("{\"ok\":1}", "application/json");
    });
    s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(5000, 'x'), "text/plain");
    });
    // Announces 100 bytes, sends 3 and hangs up.
    s.Get("/short", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(100, "text/plain",
                               [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                 sink.write("abc", 3);
                                 return false;
                               });
    });
    s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      http.Hold();
      res.set_content("late", "text/plain");
    });
    http.Start();
  }
};

TEST(HttpGetToMemoryTest, OnlyAWhole200AnswerIsABody) {
  Server s;
  HttpGetResult r = HttpGetToMemory(s.http.Url("/missing"));
  EXPECT_FALSE(r.body);
  EXPECT_EQ(r.status, 404);

  r = HttpGetToMemory(s.http.Url("/empty"));
  ASSERT_TRUE(r.body);
  // An empty answer is still an answer: the optional is set and the string in it has no
  // characters.
  EXPECT_TRUE(r.body->empty());
  EXPECT_EQ(r.status, 200);

  r = HttpGetToMemory(s.http.Url("/short"));
  EXPECT_FALSE(r.body) << "a body that broke off is no answer";

  // The 5000-byte body lies between the two caps, so 4096 refuses it and 8192 lets it through
  // whole.
  r = HttpGetToMemory(s.http.Url("/big"), {}, {}, {.maxBytes = 4096});
  EXPECT_FALSE(r.body) << "past the size cap";
  r = HttpGetToMemory(s.http.Url("/big"), {}, {}, {.maxBytes = 8192});
  ASSERT_TRUE(r.body);
  EXPECT_EQ(r.body->size(), 5000u);

  EXPECT_FALSE(HttpGetToMemory("").body);
  EXPECT_FALSE(HttpGetToMemory("ftp://127.0.0.1/x").body);
}

TEST(HttpGetToMemoryTest, QueryAndHeaderGoAsGiven) {
  Server s;
  HttpGetResult r = HttpGetToMemory(s.http.Url("/echo?format=json&des=C%2F2019%20Y4&page=2"));
  ASSERT_TRUE(r.body);
  EXPECT_EQ(*r.body, "{\"ok\":1}");
  // The escapes %2F and %20 must arrive as written; decoding or escaping them again on the way
  // would change this target.
  EXPECT_EQ(s.lastTarget, "/echo?format=json&des=C%2F2019%20Y4&page=2");
  EXPECT_FALSE(s.sawToken) << "no header without a name";

  r = HttpGetToMemory(s.http.Url("/echo"), "abc123", "X-Token");
  ASSERT_TRUE(r.body);
  EXPECT_TRUE(s.sawToken);
  EXPECT_EQ(s.lastToken, "abc123");
}

TEST(HttpGetToMemoryTest, ASilentServerEndsTheWait) {
  Server s;
  const HttpGetResult r =
      HttpGetToMemory(s.http.Url("/slow"), {}, {}, {.connectTimeoutMs = 1000, .timeoutMs = 300});
  EXPECT_FALSE(r.body);
  // The 300 ms limit ends the exchange before a status arrives, so the field keeps 0.
  EXPECT_EQ(r.status, 0);
}

TEST(HttpGetToMemoryTest, HttpsIsTlsWithThePeerChecked) {
  varnu::test::TempDir dir;
  if (!varnu::test::MakeCertificate(dir.path())) GTEST_SKIP() << "openssl tool not available";
  const std::string cert = (dir.path() / "cert.pem").string();
  Loopback<httplib::SSLServer> secure(cert.c_str(), (dir.path() / "key.pem").string().c_str());
  secure.server().Get("/obs", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.target, "text/plain");
  });
  secure.Start();
  EXPECT_FALSE(HttpGetToMemory(secure.Url("/obs?page=1", "https")).body) << "unknown issuer";
  // The same URL that failed above now succeeds, with caFile as the one difference, so the failure
  // came from the certificate and not from the server.
  const HttpGetResult r =
      HttpGetToMemory(secure.Url("/obs?page=1", "https"), {}, {}, {.caFile = cert});
  ASSERT_TRUE(r.body);
  EXPECT_EQ(*r.body, "/obs?page=1");
  EXPECT_FALSE(HttpGetToMemory(secure.Url("/obs", "http")).body) << "TLS port in the clear";
}

}  // namespace
