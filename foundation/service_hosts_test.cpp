#include "foundation/service_hosts.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/test_support.h"

namespace {

using varnu::test::ScopedDataDir;

void WriteHosts(const ScopedDataDir& data, const std::string& text) {
  varnu::test::WriteFileBytes(data.path() / "service_hosts.txt", {text.begin(), text.end()});
}

TEST(ServiceHostsTest, ReadsKeyValueLinesAndNamesEveryLineItCannotRead) {
  ScopedDataDir data;
  WriteHosts(data,
             "plate_solve_service http://127.0.0.1:8090\n"
             "plate_solve_user = alice   # the account\n"
             "# a comment\n"
             "\n"
             "orbit_servise=http://127.0.0.1:9\n"
             "vizier_server_2=http://127.0.0.1:7\r\n"
             "web_site=\n");
  testing::internal::CaptureStderr();
  const ServiceHosts hosts = LoadServiceHosts();
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(hosts.plateSolveUser, "alice");
  EXPECT_EQ(hosts.vizierServers[2], "http://127.0.0.1:7");
  EXPECT_EQ(hosts.plateSolveService, ServiceHosts{}.plateSolveService);
  EXPECT_EQ(hosts.orbitService, ServiceHosts{}.orbitService);
  EXPECT_EQ(hosts.webSite, ServiceHosts{}.webSite);
  EXPECT_NE(errors.find("line 1 not read"), std::string::npos) << errors;
  EXPECT_NE(errors.find("plate_solve_service http://127.0.0.1:8090"), std::string::npos) << errors;
  EXPECT_NE(errors.find("line 5 not read"), std::string::npos) << errors;
  for (const char* fine : {"line 2 ", "line 3 ", "line 4 ", "line 6 ", "line 7 "})
    EXPECT_EQ(errors.find(fine), std::string::npos) << fine << errors;
}

}  // namespace
