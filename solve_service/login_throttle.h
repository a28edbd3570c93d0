#pragma once
// Failed logins per client address. Past a few free failures each one makes the address wait
// longer (doubling, capped) before its next try is checked at all; a try inside the wait is
// refused at once, so no thread sleeps and other addresses are not held up. A success clears
// the address. The log gets the first refusal of an address, then one summary line a period
// while refusals go on, instead of a line a try.

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace solve_service {

struct LoginThrottleLimits {
  int freeFailures = 5;  // failures in a row before the first wait
  std::chrono::milliseconds firstWait{1000};
  std::chrono::milliseconds maxWait{60000};
  std::chrono::seconds summaryPeriod{60};
  std::chrono::minutes forgetAfter{15};  // a quiet address starts afresh
  std::size_t maxAddresses = 1024;
};

struct LoginVerdict {
  bool accepted = false;
  std::chrono::milliseconds wait{0};  // above zero: refused unchecked, try again after this
  std::vector<std::string> log;       // lines for the service's log
};

class LoginThrottle {
 public:
  using Clock = std::chrono::steady_clock;
  explicit LoginThrottle(LoginThrottleLimits limits) : limits_(limits) {}

  // The verdict on a try from address at now whose credentials did or did not match. The log
  // lines include summaries of other addresses whose period has ended.
  LoginVerdict Check(std::string_view address, bool credentialsMatch, Clock::time_point now);
  // The summaries not written yet, for a stop of the service.
  std::vector<std::string> Flush(Clock::time_point now);

 private:
  struct Address {
    int failures = 0;  // in a row
    Clock::time_point lastFailure;
    Clock::time_point nextTry;
    bool summarising = false;  // the first refusal is logged; later ones are being counted
    Clock::time_point periodStart;
    int refusedInPeriod = 0;
  };

  void Refused(const std::string& address, Address& entry, Clock::time_point now,
               std::vector<std::string>& log);
  void Summarise(std::vector<std::string>& log, Clock::time_point now, bool all);
  void Forget(Clock::time_point now);
  std::string Summary(const std::string& address, const Address& entry,
                      Clock::time_point now) const;

  LoginThrottleLimits limits_;
  std::mutex mutex_;
  std::map<std::string, Address, std::less<>> addresses_;
};

}  // namespace solve_service
