#include "reports/obs_codes_download.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <vector>

#include "foundation/service_hosts.h"
#include "reports/observatory_codes.h"
#include "tests/loopback_server.h"
#include "tests/test_support.h"

namespace {

std::string ListText(int stations) {
  std::string text = "<pre>\nCode  Long.   cos      sin    Name\n";
  for (int i = 0; i < stations; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "%03d %8.4f 0.62411 +0.77873 Station %d\n", i, i * 0.01, i);
    text += line;
  }
  return text + "</pre>\n";
}

struct Server {
  Server() {
    loopback.server().Post(std::string(kObsCodesPagePath),
                           [this](const httplib::Request& req, httplib::Response& res) {
                             std::lock_guard lock(mutex);
                             contentType = req.get_header_value("Content-Type");
                             body = req.body;
                             ++posts;
                             res.status = status;
                             res.set_content(answer, "text/html");
                           });
    loopback.Start();
  }
  varnu::test::Loopback<> loopback;
  std::mutex mutex;
  int status = 200;
  std::string answer = ListText(3000);
  std::string contentType, body;
  int posts = 0;
};

TEST(ObsCodesDownloadTest, ListArrivesFromTheServerOfTheSettings) {
  varnu::test::ScopedDataDir data;
  Server server;
  std::ofstream(data.path() / "service_hosts.txt")
      << "minor_planet_center=" << server.loopback.Url("") << "\n";
  EXPECT_EQ(ObsCodesPageUrl(), server.loopback.Url("/iau/lists/ObsCodes.html"));

  const std::string target = (data.path() / "ObsCodes.html").string();
  std::vector<std::string> statuses;
  const auto failure = DownloadObsCodes(LoadServiceHosts().minorPlanetCenter, target,
                                        [&](std::string s) { statuses.push_back(s); });
  ASSERT_FALSE(failure.has_value()) << *failure;
  EXPECT_EQ(server.contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(server.body, "");
  EXPECT_EQ(CountObsCodes(target), 3000);
  ASSERT_GE(statuses.size(), 2u);
  const int kb = static_cast<int>(server.answer.size() / 1024);
  EXPECT_EQ(statuses[statuses.size() - 2], "Received " + std::to_string(kb) + " KB so far...");
  EXPECT_EQ(statuses.back(), "ObsCodes.html downloaded OK");
}

TEST(ObsCodesDownloadTest, FailuresNameTheHostAndKeepTheOldFile) {
  varnu::test::TempDir dir;
  Server server;
  server.answer = "not here";
  const std::string target = (dir.path() / "ObsCodes.html").string();
  const struct {
    const char* name;
    int status;
    std::string server;
    std::string target;
    std::string failure;  // empty: the target cannot be written
  } cases[] = {
      {"status", 404, server.loopback.Url(""), target,
       "HTTP response '404' returned for '127.0.0.1' (response should be 200)"},
      {"no server", 404, "http://127.0.0.1:1", target,
       "Unable to establish a connection with '127.0.0.1'"},
      {"plain http away from this machine", 404, "http://example.org", target,
       "Unable to establish a connection with 'example.org'"},
      {"not writable", 200, server.loopback.Url(""),
       (dir.path() / "none" / "ObsCodes.html").string(), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(target) << "000   0.0000 0.62411 +0.77873 Greenwich\n";
    {
      std::lock_guard lock(server.mutex);
      server.status = c.status;
    }
    const auto failure = DownloadObsCodes(c.server, c.target, [](std::string) {});
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(*failure,
              c.failure.empty() ? "Could not open '" + c.target + "' for writing" : c.failure);
    EXPECT_EQ(CountObsCodes(target), 1);
  }
  EXPECT_EQ(server.posts, 2);
}

}  // namespace
