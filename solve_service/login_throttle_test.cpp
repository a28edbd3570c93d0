#include "solve_service/login_throttle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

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
constexpr const char* kAccount = "observer";

LoginThrottleLimits Limits(int freeFailures) {
  LoginThrottleLimits limits;
  limits.freeFailures = freeFailures;
  limits.firstWait = milliseconds(1000);
  limits.maxWait = milliseconds(8000);
  limits.failuresPerSecond = 1000;
  limits.summaryPeriod = seconds(60);
  return limits;
}

std::string Address(int i) {
  return "127.0." + std::to_string(i / 250 % 250) + "." + std::to_string(i % 250 + 2);
}

LoginTry Wrong(std::string_view address, std::string_view user = kAccount,
               std::string_view token = {}) {
  return {address, user, user == kAccount, false, token};
}
LoginTry Right(std::string_view address, std::string_view token = {}) {
  return {address, kAccount, true, true, token};
}

TEST(LoginThrottleTest, AUserNamesWaitDoublesWhateverAddressesItsFailuresComeFrom) {
  LoginThrottle throttle(Limits(2));
  // The wait after each failure, each failure made as soon as it may be, each from a new address.
  const int expectedWaitMs[] = {0, 0, 1000, 2000, 4000, 8000, 8000};
  Clock::time_point now{};
  int address = 0;
  for (const int waitMs : expectedWaitMs) {
    const LoginVerdict failed = throttle.Check(Wrong(Address(address++)), now);
    EXPECT_FALSE(failed.accepted);
    EXPECT_EQ(failed.wait, milliseconds(0));  // checked, not held back
    if (waitMs == 0) continue;
    // Inside the wait even the right password is refused unchecked, from any address.
    const LoginVerdict early =
        throttle.Check(Right(Address(address++)), now + milliseconds(waitMs - 1));
    EXPECT_FALSE(early.accepted);
    EXPECT_EQ(early.wait, milliseconds(1));
    now += milliseconds(waitMs);
  }
  // Past the wait the right password is accepted, and the failures start afresh.
  EXPECT_TRUE(throttle.Check(Right(kHere), now).accepted);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(throttle.Check(Wrong(kHere), now).wait, milliseconds(0));
  EXPECT_EQ(throttle.Check(Right(kHere), now).wait, milliseconds(1000));
}

// The tries of a flood at which the account's right password would have been let in: at
// each, a fresh throttle gets the tries before it, then the right password in its place.
int TriesThatWouldLetTheRightPasswordIn(const LoginThrottleLimits& limits,
                                        const std::vector<LoginTry>& flood, milliseconds apart) {
  int letIn = 0;
  for (std::size_t i = 0; i < flood.size(); ++i) {
    LoginThrottle throttle(limits);
    Clock::time_point now{};
    for (std::size_t j = 0; j < i; ++j, now += apart) throttle.Check(flood[j], now);
    LoginTry right = flood[i];
    right.credentialsMatch = right.namesAccount;
    letIn += throttle.Check(right, now).accepted ? 1 : 0;
  }
  return letIn;
}

TEST(LoginThrottleTest, GuessesAtTheAccountStayFewFromRotatingAddresses) {
  // 10 s at 50 tries a second over the account's name, each from another address.
  std::vector<std::string> addresses;
  for (int i = 0; i < 500; ++i) addresses.push_back(Address(i));
  std::vector<LoginTry> flood;
  for (const std::string& address : addresses) flood.push_back(Wrong(address));
  const LoginThrottleLimits limits;  // 5 free, then waits of 1 s doubling: checks at 0, 1, 3, 7 s
  EXPECT_EQ(TriesThatWouldLetTheRightPasswordIn(limits, flood, milliseconds(20)), 5 + 4);
}

TEST(LoginThrottleTest, FloodsOfOtherNamesKeepNoRightPasswordOut) {
  LoginThrottleLimits limits;
  limits.failuresPerSecond = 10;
  LoginThrottle throttle(limits);
  Clock::time_point now{};
  int checked = 0, accepted = 0;
  // 10 s at 1000 tries a second: this address and rotating ones, other names, no name at all.
  for (int i = 0; i < 10000; ++i, now += milliseconds(1)) {
    const std::string name = i % 3 == 0 ? "" : "guess" + std::to_string(i % 500);
    const LoginVerdict verdict = throttle.Check(Wrong(i % 2 ? kHere : Address(i), name), now);
    checked += verdict.wait.count() == 0 ? 1 : 0;
    if (i % 100 == 99) accepted += throttle.Check(Right(kHere), now).accepted ? 1 : 0;
  }
  EXPECT_EQ(accepted, 100);
  EXPECT_LE(checked, 10 * 10 + 10);  // the overall budget and its burst
  EXPECT_GE(checked, 10 * 10 - 10);
}

TEST(LoginThrottleTest, AWrongTryNamingTheAccountIsCountedThroughAHoldOfItsAddress) {
  LoginThrottle throttle(Limits(2));
  const Clock::time_point now{};
  for (int i = 0; i < 3; ++i) throttle.Check(Wrong(kHere, "intruder" + std::to_string(i)), now);
  ASSERT_GT(throttle.Check(Wrong(kHere, "someone"), now).wait, milliseconds(0));  // held
  // Answered as a held try would be, but checked: the account's own run of failures grows.
  for (int i = 0; i < 3; ++i) EXPECT_GT(throttle.Check(Wrong(kHere), now).wait, milliseconds(0));
  EXPECT_FALSE(throttle.Check(Right("127.0.0.9"), now).accepted);
}

TEST(LoginThrottleTest, LogsTheFirstRefusalThenOneSummaryAPeriodForAllAddresses) {
  LoginThrottle throttle(Limits(1000000));
  Clock::time_point now{};
  std::vector<std::string> log;
  const auto keep = [&log](const LoginVerdict& verdict) {
    log.insert(log.end(), verdict.log.begin(), verdict.log.end());
  };
  for (int i = 0; i < 1000; ++i, now += milliseconds(50)) {
    keep(throttle.Check(Wrong(i == 0 ? kHere : Address(i), "x" + std::to_string(i)), now));
  }
  ASSERT_EQ(log.size(), 1u);  // 50 s of refusals
  EXPECT_NE(log[0].find("refused from 127.0.0.1"), std::string::npos) << log[0];

  now = Clock::time_point{} + seconds(61);
  keep(throttle.Check(Right(kHere), now));  // any later try writes what is due
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1], "999 failed logins in the last 61 s, the latest from " + Address(999));

  keep(throttle.Check(Wrong("127.0.0.7"), now + seconds(1)));
  EXPECT_EQ(log.size(), 2u);  // counted in the new period
  for (const std::string& line : throttle.Flush(now + seconds(2))) log.push_back(line);
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[2], "1 failed logins in the last 2 s, the latest from 127.0.0.7");

  // A period without refusals closes; the next refusal is logged on its own again.
  keep(throttle.Check(Right(kHere), now + seconds(200)));
  keep(throttle.Check(Wrong(kHere), now + seconds(201)));
  ASSERT_EQ(log.size(), 4u);
  EXPECT_NE(log[3].find("refused from 127.0.0.1"), std::string::npos) << log[3];
}

TEST(LoginThrottleTest, BoundedTablesMakeRoomByTheOldestButKeepTheAccount) {
  LoginThrottleLimits limits = Limits(0);
  limits.maxAddresses = 4;
  limits.maxNames = 4;
  LoginThrottle throttle(limits);
  const Clock::time_point start{};
  throttle.Check(Wrong(kHere), start);  // the account waits
  for (int i = 0; i < 6; ++i) {
    throttle.Check(Wrong("127.0.1." + std::to_string(i), "n" + std::to_string(i)),
                   start + milliseconds(i + 1));
  }
  const Clock::time_point now = start + milliseconds(10);
  EXPECT_EQ(throttle.Check(Wrong("127.0.1.0", "fresh"), now).wait, milliseconds(0));  // made room
  EXPECT_GT(throttle.Check(Wrong("127.0.1.5", "fresh2"), now).wait, milliseconds(0));
  EXPECT_EQ(throttle.Check(Wrong(kHere, "n0"), now).wait, milliseconds(0));  // made room
  EXPECT_GT(throttle.Check(Right("127.0.2.1"), now).wait, milliseconds(0));  // still waits
}

TEST(LoginThrottleTest, AClientThatHasNotFailedGetsPastAFloodOfTheAccountsName) {
  constexpr const char* kFlooded = "127.0.0.200";
  const struct {
    const char* what;
    const char* address;
    bool ownToken;
    const char* otherToken;  // sent instead of its own
    bool failsFirst;         // with its token, just before
    bool accepted;
  } cases[] = {
      {"its token from a flooded address", kFlooded, true, "", false, true},
      {"no token from the address of its good login", kHere, false, "", false, true},
      {"no token from a flooded address", kFlooded, false, "", false, false},
      {"a token never issued", kFlooded, false, "00112233445566778899aabbccddeeff", false, false},
      {"its token after a failure with it", kFlooded, true, "", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LoginThrottle throttle(Limits(2));
    Clock::time_point now{};
    const LoginVerdict good = throttle.Check(Right(kHere), now);
    ASSERT_TRUE(good.accepted);
    ASSERT_EQ(good.token.size(), 32u);
    for (int i = 0; i < 20; ++i) {
      throttle.Check(Wrong(i % 2 ? kFlooded : Address(i)), now += milliseconds(10));
    }
    const std::string token = c.ownToken ? good.token : c.otherToken;
    if (c.failsFirst) {
      const LoginVerdict failed = throttle.Check(Wrong(c.address, kAccount, token), now);
      EXPECT_FALSE(failed.accepted);
      EXPECT_EQ(failed.wait, milliseconds(0));
    }
    const LoginVerdict verdict = throttle.Check(Right(c.address, token), now);
    EXPECT_EQ(verdict.accepted, c.accepted);
    EXPECT_EQ(verdict.wait.count() > 0, !c.accepted);
    if (c.ownToken && c.accepted) {
      EXPECT_EQ(verdict.token, good.token);
    }
    // The flood's hold of the name stays for everyone else.
    EXPECT_GT(throttle.Check(Right(Address(99)), now).wait, milliseconds(0));
  }
}

TEST(LoginThrottleTest, OnlyTheAccountsGoodLoginsGetATokenAndTheTableStaysBounded) {
  LoginThrottleLimits limits = Limits(2);
  limits.maxTokens = 2;
  LoginThrottle throttle(limits);
  Clock::time_point now{};
  EXPECT_EQ(throttle.Check(Wrong(kHere), now).token, "");
  EXPECT_EQ(throttle.Check({kHere, "other", false, true, {}}, now).token, "");
  std::vector<std::string> tokens;
  for (int i = 0; i < 3; ++i) tokens.push_back(throttle.Check(Right(Address(i)), ++now).token);
  EXPECT_NE(tokens[0], tokens[1]);
  for (int i = 0; i < 20; ++i) throttle.Check(Wrong(Address(50 + i)), ++now);
  EXPECT_GT(throttle.Check(Right(kHere, tokens[0]), now).wait, milliseconds(0));  // made room
  EXPECT_TRUE(throttle.Check(Right(kHere, tokens[2]), now).accepted);
}

// Over real HTTP on loopback, from source addresses of 127.0.0.0/8.
class LoginThrottleServiceTest : public ::testing::Test {
 protected:
  void Start(LoginThrottleLimits limits) {
    ServiceSettings settings;
    settings.dataFolder = data_.path() / "service";
    settings.user = kAccount;
    settings.passwordDigest = PasswordDigest("right");
    settings.solver = {varnu::test::BinDir() + "/bin/solve_field_standin", 30};
    settings.login = limits;
    settings.log = [this](const std::string& line) {
      std::lock_guard lock(logMutex_);
      log_.push_back(line);
    };
    service_ = std::make_unique<SolveService>(settings);
    ASSERT_EQ(service_->Start("127.0.0.1", 0), "");
  }

  std::string Body(std::string_view user, std::string_view digest) const {
    return test::UploadBody(xy_, test::SingleFields(user, digest));
  }
  std::string RightBody() const { return Body(kAccount, PasswordDigest("right")); }

  // The whole answer to an upload sent from the address given. On a loaded machine a fresh
  // connection was once closed without an answer; a second one tells the rule apart.
  std::string Post(std::string_view from, const std::string& body) const {
    const std::string request =
        "POST /upload.php HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=" +
        std::string(test::kBoundary) + "\r\nContent-Length: " + std::to_string(body.size()) +
        "\r\n\r\n" + body;
    std::string answer;
    for (int attempt = 0; attempt < 3 && answer.empty(); ++attempt) {
      const UniqueFd fd = test::OpenConnection(service_->port(), from);
      if (fd) answer = test::SendAndRead(fd.get(), request);
    }
    return answer;
  }
  static int Status(std::string_view answer) {
    return answer.starts_with("HTTP/1.1 ") ? std::atoi(std::string(answer.substr(9, 3)).c_str())
                                           : 0;
  }

  std::vector<std::string> RefusalLines() {
    std::lock_guard lock(logMutex_);
    std::vector<std::string> lines;
    for (const std::string& line : log_) {
      if (line.find("refused from") != std::string::npos ||
          line.find("failed logins") != std::string::npos)
        lines.push_back(line);
    }
    return lines;
  }

  varnu::test::TempDir data_;
  std::mutex logMutex_;
  std::vector<std::string> log_;
  std::unique_ptr<SolveService> service_;
  const std::string xy_ = test::XyListBytes(300, 200, test::Stars(3));
};

struct FloodCase {
  const char* what;
  int addresses;      // the flood rotates over this many source addresses
  bool accountsName;  // it names the account, else a new name each try
};

TEST_F(LoginThrottleServiceTest, FloodsGetFewCheckedAnswersAndAFewLinesOfLog) {
  const FloodCase cases[] = {{"the account from one address", 1, true},
                             {"the account from rotating addresses", 200, true},
                             {"new names from rotating addresses", 200, false}};
  for (const FloodCase& flood : cases) {
    SCOPED_TRACE(flood.what);
    LoginThrottleLimits limits;
    limits.freeFailures = 3;
    limits.firstWait = std::chrono::hours(1);  // nothing here waits it out
    limits.maxWait = std::chrono::hours(1);
    limits.failuresPerSecond = flood.accountsName ? 1000 : 2;  // the name's wait does it alone
    Start(limits);
    const auto started = std::chrono::steady_clock::now();
    std::map<int, int> statuses;
    constexpr int kTries = 400;
    for (int i = 0; i < kTries; ++i) {
      const std::string name = flood.accountsName ? kAccount : "guess" + std::to_string(i);
      const std::string answer = Post(Address(i % flood.addresses), Body(name, "0BADF00D"));
      ++statuses[Status(answer)];
      if (Status(answer) == 429) {
        EXPECT_NE(answer.find("\r\nRetry-After: "), std::string::npos);
      }
    }
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(statuses[403] + statuses[429], kTries) << ::testing::PrintToString(statuses);
    // A right guess inside a flood naming the account would have been held back too.
    const int right = Status(Post(kHere, RightBody()));
    if (flood.accountsName) {
      EXPECT_EQ(statuses[403], 4);
      EXPECT_EQ(right, 429);
    } else {
      EXPECT_LE(statuses[403], 2 * (elapsed + 1) + 1);
      EXPECT_EQ(right, 200);
    }
    service_->Stop();
    const std::vector<std::string> lines = RefusalLines();
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("refused from 127.0."), std::string::npos) << lines[0];
    const int counted = kTries - 1 + (right == 429 ? 1 : 0);
    EXPECT_TRUE(lines[1].starts_with(std::to_string(counted) + " failed logins in the last "))
        << lines[1];
    service_.reset();
    log_.clear();
  }
}

TEST_F(LoginThrottleServiceTest, TheRightPasswordGetsInDuringAFloodOfOtherNames) {
  LoginThrottleLimits limits;
  limits.freeFailures = 3;
  limits.firstWait = std::chrono::hours(1);
  limits.maxWait = std::chrono::hours(1);
  limits.failuresPerSecond = 2;
  Start(limits);
  std::atomic<bool> stop{false};
  std::atomic<int> heldHere{0}, heldElsewhere{0};
  // A local process guessing under other names from this address, another one rotating.
  std::thread here([&] {
    for (int i = 0; !stop; ++i) {
      if (Status(Post(kHere, Body("intruder", "0BADF00D"))) == 429) ++heldHere;
    }
  });
  std::thread elsewhere([&] {
    for (int i = 0; !stop; ++i) {
      if (Status(Post(Address(i % 200), Body("guess" + std::to_string(i), "0BADF00D"))) == 429)
        ++heldElsewhere;
    }
  });
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while ((heldHere < 10 || heldElsewhere < 10) && std::chrono::steady_clock::now() < limit) {
    std::this_thread::yield();
  }
  std::map<int, int> statuses;
  for (int i = 0; i < 5; ++i) ++statuses[Status(Post(kHere, RightBody()))];
  stop = true;
  here.join();
  elsewhere.join();
  ASSERT_GE(heldHere, 10);  // this address was in its wait
  ASSERT_GE(heldElsewhere, 10);
  EXPECT_EQ(statuses, (std::map<int, int>{{200, 5}}));
}

}  // namespace
}  // namespace solve_service
