#include "solve_service/login_throttle.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>

#include "solve_service/credentials.h"
#include "solve_service/solve_service.h"
#include "tests/solve_service_client.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"

namespace solve_service {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Clock = LoginThrottle::Clock;

constexpr const char* kHere = "127.0.0.1";
constexpr const char* kThere = "127.0.0.2";

LoginThrottleLimits Limits(int freeFailures) {
  LoginThrottleLimits limits;
  limits.freeFailures = freeFailures;
  limits.firstWait = milliseconds(1000);
  limits.maxWait = milliseconds(8000);
  limits.summaryPeriod = seconds(60);
  return limits;
}

TEST(LoginThrottleTest, WaitDoublesAfterTheFreeFailuresUpToItsCap) {
  LoginThrottle throttle(Limits(2));
  // The wait after each failure, each failure made as soon as it may be.
  const int expectedWaitMs[] = {0, 0, 1000, 2000, 4000, 8000, 8000};
  Clock::time_point now{};
  for (const int waitMs : expectedWaitMs) {
    const LoginVerdict failed = throttle.Check(kHere, false, now);
    EXPECT_FALSE(failed.accepted);
    EXPECT_EQ(failed.wait, milliseconds(0));  // checked, not held back
    if (waitMs == 0) continue;
    // Inside the wait even the right password is refused unchecked.
    const LoginVerdict early = throttle.Check(kHere, true, now + milliseconds(waitMs - 1));
    EXPECT_FALSE(early.accepted);
    EXPECT_EQ(early.wait, milliseconds(1));
    now += milliseconds(waitMs);
  }
  // Past the wait the right password is accepted, and the failures start afresh.
  EXPECT_TRUE(throttle.Check(kHere, true, now).accepted);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(throttle.Check(kHere, false, now).wait, milliseconds(0));
  EXPECT_EQ(throttle.Check(kHere, true, now).wait, milliseconds(1000));
}

TEST(LoginThrottleTest, OneAddressWaitingHoldsNoOtherBack) {
  LoginThrottle throttle(Limits(0));
  const Clock::time_point now{};
  throttle.Check(kHere, false, now);
  EXPECT_GT(throttle.Check(kHere, true, now).wait, milliseconds(0));
  EXPECT_TRUE(throttle.Check(kThere, true, now).accepted);
  EXPECT_EQ(throttle.Check(kThere, false, now).wait, milliseconds(0));
}

TEST(LoginThrottleTest, LogsTheFirstRefusalThenOneSummaryAPeriod) {
  LoginThrottle throttle(Limits(1000000));
  Clock::time_point now{};
  std::vector<std::string> log;
  const auto keep = [&log](const LoginVerdict& verdict) {
    log.insert(log.end(), verdict.log.begin(), verdict.log.end());
  };
  for (int i = 0; i < 1000; ++i, now += milliseconds(50)) keep(throttle.Check(kHere, false, now));
  ASSERT_EQ(log.size(), 1u);  // 50 s of refusals
  EXPECT_NE(log[0].find("refused from 127.0.0.1"), std::string::npos) << log[0];

  now = Clock::time_point{} + seconds(61);
  keep(throttle.Check(kThere, true, now));  // any later try writes what is due
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1], "999 failed logins from 127.0.0.1 in the last 61 s");

  keep(throttle.Check(kHere, false, now + seconds(1)));
  EXPECT_EQ(log.size(), 2u);  // counted in the new period
  for (const std::string& line : throttle.Flush(now + seconds(2))) log.push_back(line);
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[2], "1 failed logins from 127.0.0.1 in the last 2 s");

  // A period without refusals closes; the next refusal is logged on its own again.
  keep(throttle.Check(kHere, true, now + seconds(200)));
  keep(throttle.Check(kHere, false, now + seconds(201)));
  ASSERT_EQ(log.size(), 4u);
  EXPECT_NE(log[3].find("refused from 127.0.0.1"), std::string::npos) << log[3];
}

TEST(LoginThrottleTest, ForgetsTheOldestAddressPastItsBound) {
  LoginThrottleLimits limits = Limits(0);
  limits.maxAddresses = 4;
  LoginThrottle throttle(limits);
  const Clock::time_point start{};
  for (int i = 0; i < 5; ++i) {
    throttle.Check("127.0.1." + std::to_string(i), false, start + milliseconds(i));
  }
  const Clock::time_point now = start + milliseconds(10);
  EXPECT_TRUE(throttle.Check("127.0.1.0", true, now).accepted);  // the oldest made room
  EXPECT_GT(throttle.Check("127.0.1.1", true, now).wait, milliseconds(0));
  EXPECT_GT(throttle.Check("127.0.1.4", true, now).wait, milliseconds(0));
}

std::string RawUpload(std::string_view body) {
  return "POST /upload.php HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=" +
         std::string(test::kBoundary) + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + std::string(body);
}

TEST(LoginThrottleServiceTest, GuessingFromOneAddressIsHeldBackAndLoggedInSummary) {
  varnu::test::TempDir data;
  std::mutex logMutex;
  std::vector<std::string> log;
  ServiceSettings settings;
  settings.dataFolder = data.path() / "service";
  settings.user = "observer";
  settings.passwordDigest = PasswordDigest("right");
  settings.solver = {varnu::test::BinDir() + "/bin/solve_field_standin", 30};
  settings.login.freeFailures = 3;
  settings.login.firstWait = std::chrono::hours(1);  // nothing here waits it out
  settings.login.maxWait = std::chrono::hours(1);
  settings.log = [&](const std::string& line) {
    std::lock_guard lock(logMutex);
    log.push_back(line);
  };
  SolveService service(settings);
  ASSERT_EQ(service.Start("127.0.0.1", 0), "");
  test::ServiceClient client(service.port());
  const std::string xy = test::XyListBytes(300, 200, test::Stars(3));
  const std::string wrong = test::UploadBody(xy, test::SingleFields("observer", "0BADF00D"));
  const std::string right =
      test::UploadBody(xy, test::SingleFields("observer", PasswordDigest("right")));

  std::map<int, int> statuses;
  for (int i = 0; i < 200; ++i) {
    const auto answer = client.Post("/upload.php", wrong);
    ASSERT_TRUE(answer);
    ++statuses[answer->status];
    if (answer->status == 429) {
      EXPECT_EQ(answer->get_header_value("Retry-After"), "3600");
    }
  }
  EXPECT_EQ(statuses, (std::map<int, int>{{403, 4}, {429, 196}}));
  EXPECT_EQ(client.Post("/upload.php", right)->status, 429);  // unchecked while it waits

  // Another address is not held back. On a loaded 2-core machine one fresh connection was
  // once closed without an answer (cause not found); a second connection tells the rule apart.
  std::string answer;
  for (int attempt = 0; attempt < 3 && answer.empty(); ++attempt) {
    const UniqueFd there = test::OpenConnection(service.port(), kThere);
    answer = test::SendAndRead(there.get(), RawUpload(right));
  }
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 OK\r\n")) << answer;
  EXPECT_NE(answer.find("\r\n\r\nOK ["), std::string::npos) << answer;

  service.Stop();
  std::vector<std::string> refusals;
  for (const std::string& line : log) {
    if (line.find("127.0.0.1") != std::string::npos) refusals.push_back(line);
  }
  ASSERT_EQ(refusals.size(), 2u) << ::testing::PrintToString(log);
  EXPECT_NE(refusals[0].find("refused from 127.0.0.1"), std::string::npos);
  EXPECT_TRUE(refusals[1].starts_with("200 failed logins from 127.0.0.1 in the last "))
      << refusals[1];
}

}  // namespace
}  // namespace solve_service
