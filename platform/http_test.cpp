#include "platform/http.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <fstream>

#include "platform/process.h"
#include "tests/loopback_server.h"
#include "tests/test_certificate.h"
#include "tests/test_support.h"

namespace platform::http {
namespace {

using varnu::test::Loopback;

class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = loop_.server();
    s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Answer", "42");
      res.set_content("hello world", "text/plain");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("not here", "text/plain");
    });
    s.Get("/header", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("X-Key") + "|" + req.get_header_value("Pragma"),
                      "text/plain");
    });
    s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    s.Post("/upload", [](const httplib::Request& req, httplib::Response& res) {
      const auto file = req.get_file_value("report");
      const auto note = req.get_file_value("note");
      res.set_content(file.filename + "|" + file.content + "|" + note.content, "text/plain");
    });
    s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(3 << 20, 'x'), "application/octet-stream");
    });
    s.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(10000, "application/octet-stream",
                               [](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset >= 5000) return false;  // drops the connection
                                 sink.write(std::string(5000, 'b').data(), 5000);
                                 return true;
                               });
    });
    s.Get("/stalls", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(10000, "application/octet-stream",
                               [this](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset > 0) loop_.Hold();  // nothing more comes
                                 return sink.write(std::string(5000, 's').data(), 5000);
                               });
    });
    s.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
      loop_.Hold();
      res.set_content("late", "text/plain");
    });
    s.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
        const std::string chunk(64 << 10, 'e');
        if (sent_ >= kEndlessGuard || !sink.write(chunk.data(), chunk.size())) return false;
        sent_ += static_cast<std::int64_t>(chunk.size());
        return true;
      });
    });
    s.Get("/moved",
          [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    loop_.Start();
  }
  std::string Url(std::string_view path) const { return loop_.Url(path); }

  // Ends the endless answer should nobody stop reading it.
  static constexpr std::int64_t kEndlessGuard = std::int64_t{256} << 20;
  std::atomic<std::int64_t> sent_{0};
  Loopback<> loop_;
};

TEST_F(HttpTest, GetReturnsBodyStatusAndHeaders) {
  Response r = Fetch({.url = Url("/hello")});
  ASSERT_TRUE(r.result.ok()) << r.result.detail;
  EXPECT_EQ(r.result.head.status, 200);
  EXPECT_EQ(r.body, "hello world");
  EXPECT_EQ(r.result.head.contentLength, 11);
  EXPECT_EQ(r.result.head.Find("x-answer").value_or(""), "42");

  Response missing = Fetch({.url = Url("/missing")});
  ASSERT_TRUE(missing.result.ok());
  EXPECT_EQ(missing.result.head.status, 404);

  Response moved = Fetch({.url = Url("/moved")});
  EXPECT_EQ(moved.result.head.status, 200);
  EXPECT_EQ(moved.body, "hello world");
}

TEST_F(HttpTest, SendsHeadersBodiesAndMultipartForms) {
  Request get{.url = Url("/header"), .headers = {{"X-Key", "abc"}}, .noCache = true};
  EXPECT_EQ(Fetch(get).body, "abc|no-cache");

  Request post{.method = Method::kPost,
               .url = Url("/echo"),
               .body = "a=1&b=2",
               .contentType = "application/x-www-form-urlencoded"};
  EXPECT_EQ(Fetch(post).body, "application/x-www-form-urlencoded|a=1&b=2");

  varnu::test::TempDir dir;
  const auto file = dir.path() / "obs.txt";
  std::ofstream(file) << "COD 999";
  Request upload{.method = Method::kPost,
                 .url = Url("/upload"),
                 .form = {{.name = "report", .file = file}, {.name = "note", .value = "hi"}}};
  EXPECT_EQ(Fetch(upload).body, "obs.txt|COD 999|hi");
}

TEST_F(HttpTest, RefusesWhatItMustNotSend) {
  struct Case {
    std::string url;
    std::vector<Header> headers;
    Error error;
  } cases[] = {
      {"ftp://127.0.0.1/file.txt", {}, Error::kUnsupportedScheme},
      {"sftp://127.0.0.1/etc/passwd", {}, Error::kUnsupportedScheme},
      {"not a url", {}, Error::kBadUrl},
      {"", {}, Error::kBadUrl},
      {Url("/hello"), {{"X-Key", "a\r\nX-Evil: 1"}}, Error::kBadHeader},
      {Url("/hello"), {{"", "x"}}, Error::kBadHeader},
      {"http://127.0.0.1:1/", {}, Error::kConnect},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Fetch({.url = c.url, .headers = c.headers}).result.error, c.error) << c.url;
  }
}

TEST_F(HttpTest, ReportsProgressAndStopsOnCancelAndTimeout) {
  std::int64_t lastTotal = 0, lastDone = 0;
  Request request{.url = Url("/big"), .progress = [&](const Transfer& t) {
                    lastTotal = t.downloadTotal;
                    lastDone = t.downloaded;
                  }};
  ASSERT_TRUE(Fetch(request).result.ok());
  EXPECT_EQ(lastTotal, 3 << 20);
  EXPECT_EQ(lastDone, 3 << 20);

  std::atomic<bool> cancel{true};
  EXPECT_EQ(Fetch({.url = Url("/hold"), .cancel = &cancel}).result.error, Error::kCancelled);
  EXPECT_EQ(Fetch({.url = Url("/hold"), .timeoutMs = 300}).result.error, Error::kTimeout);
}

TEST_F(HttpTest, FetchStopsAnAnswerLongerThanItsMemoryCap) {
  struct Case {
    std::int64_t cap;
    Error error;
    std::string body;
  } cases[] = {
      {11, Error::kNone, "hello world"},
      {10, Error::kTooLarge, ""},  // refused on the announced length
  };
  for (const Case& c : cases) {
    Response r = Fetch({.url = Url("/hello"), .memoryCap = c.cap});
    EXPECT_EQ(r.result.error, c.error) << c.cap;
    EXPECT_EQ(r.body, c.body) << c.cap;
  }
  Response endless = Fetch({.url = Url("/endless")});
  EXPECT_EQ(endless.result.error, Error::kTooLarge);
  EXPECT_TRUE(endless.body.empty());
  EXPECT_LE(endless.result.received, kDefaultMemoryCap);
  EXPECT_LT(sent_.load(), kEndlessGuard);  // the transfer stopped, not the server
}

TEST_F(HttpTest, FetchToFileReplacesTheTargetOnlyWithACompleteAnswer) {
  varnu::test::TempDir dir;
  const auto target = dir.path() / "data.bin";
  struct Case {
    std::string path;
    Error error;
    std::int64_t fileCap = kDefaultFileCap;
  } cases[] = {
      {"/missing", Error::kStatus},
      {"/broken", Error::kReceive},
      {"/stalls", Error::kTimeout},
      {"/hello", Error::kTooLarge, 10},  // its length is announced
      {"/endless", Error::kTooLarge, 1 << 20},
  };
  for (const Case& c : cases) {
    std::ofstream(target) << "old";
    Result r =
        FetchToFile({.url = Url(c.path), .stallTimeoutMs = 1000, .fileCap = c.fileCap}, target);
    EXPECT_EQ(r.error, c.error) << c.path;
    std::ifstream in(target);
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, "old") << c.path;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << c.path;
  }
  ASSERT_TRUE(FetchToFile({.url = Url("/hello")}, target).ok());
  std::ifstream in(target);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "hello world");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

  // Through a link the file it names is replaced, with its permissions; the link stays.
  const auto link = dir.path() / "link.bin";
  std::filesystem::create_symlink(target, link);
  std::filesystem::permissions(target, std::filesystem::perms(0640));
  ASSERT_TRUE(FetchToFile({.url = Url("/hello")}, link).ok());
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms(0640));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST(HttpsTest, VerifiesThePeerAndNeverRedirectsAwayFromHttps) {
  varnu::test::TempDir dir;
  if (!varnu::test::MakeCertificate(dir.path())) GTEST_SKIP() << "openssl tool not available";
  Loopback<> plain;
  plain.server().Get("/plain", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("plain", "text/plain");
  });
  plain.Start();
  const std::string cert = (dir.path() / "cert.pem").string();
  Loopback<httplib::SSLServer> secure(cert.c_str(), (dir.path() / "key.pem").string().c_str());
  secure.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("secret", "text/plain");
  });
  const std::string downgrade = plain.Url("/plain");
  secure.server().Get("/down", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(downgrade);
  });
  secure.Start();

  EXPECT_EQ(Fetch({.url = secure.Url("/hello", "https")}).result.error, Error::kTls);
  Response trusted = Fetch({.url = secure.Url("/hello", "https"), .caFile = cert});
  EXPECT_EQ(trusted.body, "secret");
  EXPECT_EQ(Fetch({.url = secure.Url("/down", "https"), .caFile = cert}).result.error,
            Error::kRedirect);
}

}  // namespace
}  // namespace platform::http
