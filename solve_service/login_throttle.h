#pragma once
// Failed logins, throttled per user name, per client address and overall. A user name past a
// few free failures in a row (from any addresses) makes every try naming it wait longer
// (doubling, capped) before it is checked at all, which bounds the guesses at an account's
// password however many addresses they come from. An address in its wait, or a spent overall
// budget of failures a second, holds back unchecked the tries of other names, but a try naming
// the account is still checked there, so that a flood of other names from the same address
// cannot keep the account out; a wrong one is then answered as if held back. A try inside a
// wait is refused at once, so no thread sleeps. A success clears its name and address. The log
// gets the first refusal, then one summary line a period for all of them together.
// A client that has not failed since its last good login under the account (it holds the
// token issued then, or comes from an address with no failure since one) is checked past
// every hold, so a flood under the account's name costs the flooder, not the user; a success
// that way leaves the name's run for the others, a failure loses the token and the address.

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace solve_service {

struct LoginThrottleLimits {
  int freeFailures = 5;  // failures in a row of a name or an address before its first wait
  std::chrono::milliseconds firstWait{1000};
  std::chrono::milliseconds maxWait{60000};
  int failuresPerSecond = 10;  // the overall budget of checked failures, also its burst
  std::chrono::seconds summaryPeriod{60};
  std::chrono::minutes forgetAfter{15};  // a quiet name or address starts afresh
  std::size_t maxAddresses = 1024;
  std::size_t maxNames = 1024;
  std::size_t maxTokens = 64;
};

struct LoginTry {
  std::string_view address;
  std::string_view user;  // as the client sent it
  bool namesAccount = false;
  bool credentialsMatch = false;
  std::string_view token;  // the client's token from an earlier good login, if any
};

struct LoginVerdict {
  bool accepted = false;
  std::chrono::milliseconds wait{0};  // above zero: refused, try again after this
  std::vector<std::string> log;       // lines for the service's log
  std::string token;                  // accepted under the account: the client's token
};

class LoginThrottle {
 public:
  using Clock = std::chrono::steady_clock;
  explicit LoginThrottle(LoginThrottleLimits limits)
      : limits_(limits), budget_(limits.failuresPerSecond) {}

  // The verdict on a try at now. The log lines include a summary whose period has ended.
  LoginVerdict Check(const LoginTry& attempt, Clock::time_point now);
  // The summary not written yet, for a stop of the service.
  std::vector<std::string> Flush(Clock::time_point now);

 private:
  struct Failures {
    int inRow = 0;
    Clock::time_point last;
    Clock::time_point nextTry;
    bool account = false;  // never made room for another name
  };
  using Table = std::map<std::string, Failures, std::less<>>;

  using Trusted = std::map<std::string, Clock::time_point, std::less<>>;

  bool IsTrusted(const LoginTry& attempt) const;
  std::string Trust(const LoginTry& attempt, Clock::time_point now);
  void Distrust(const LoginTry& attempt);
  std::chrono::milliseconds BudgetWait(Clock::time_point now);
  void Fail(Table& table, std::string_view key, std::size_t bound, bool account,
            Clock::time_point now);
  void Forget(Table& table, Clock::time_point now) const;
  void Refused(std::string_view address, Clock::time_point now, std::vector<std::string>& log);
  void Summarise(std::vector<std::string>& log, Clock::time_point now, bool all);

  LoginThrottleLimits limits_;
  std::mutex mutex_;
  Table addresses_;
  Table names_;
  Trusted tokens_;      // by token, its last good login
  Trusted goodPlaces_;  // addresses whose last try was a good login under the account
  double budget_;       // failures that may still be checked now
  Clock::time_point budgetTime_{};
  bool summarising_ = false;  // the first refusal is logged; later ones are being counted
  Clock::time_point periodStart_;
  int refusedInPeriod_ = 0;
  std::string latestAddress_;
};

}  // namespace solve_service
