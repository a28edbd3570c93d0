#include "solve_service/login_throttle.h"

#include <algorithm>

namespace solve_service {

using std::chrono::milliseconds;

LoginVerdict LoginThrottle::Check(std::string_view address, bool credentialsMatch,
                                  Clock::time_point now) {
  std::lock_guard lock(mutex_);
  LoginVerdict verdict;
  Summarise(verdict.log, now, false);
  auto found = addresses_.find(address);
  if (found != addresses_.end() && now < found->second.nextTry) {
    verdict.wait = std::chrono::ceil<milliseconds>(found->second.nextTry - now);
    Refused(found->first, found->second, now, verdict.log);
    return verdict;
  }
  if (credentialsMatch) {
    verdict.accepted = true;
    if (found != addresses_.end()) found->second.failures = 0;
    return verdict;
  }
  if (found == addresses_.end()) {
    Forget(now);
    if (addresses_.size() >= limits_.maxAddresses) {
      const auto oldest = std::min_element(
          addresses_.begin(), addresses_.end(),
          [](const auto& a, const auto& b) { return a.second.lastFailure < b.second.lastFailure; });
      if (oldest->second.refusedInPeriod > 0) {
        verdict.log.push_back(Summary(oldest->first, oldest->second, now));
      }
      addresses_.erase(oldest);
    }
    found = addresses_.emplace(std::string(address), Address{}).first;
  }
  Address& entry = found->second;
  ++entry.failures;
  entry.lastFailure = now;
  if (entry.failures > limits_.freeFailures) {
    const int doublings = std::min(entry.failures - limits_.freeFailures - 1, 30);
    entry.nextTry = now + std::min(limits_.firstWait * (std::int64_t{1} << doublings),
                                   std::chrono::duration_cast<milliseconds>(limits_.maxWait));
  }
  Refused(found->first, entry, now, verdict.log);
  return verdict;
}

std::vector<std::string> LoginThrottle::Flush(Clock::time_point now) {
  std::lock_guard lock(mutex_);
  std::vector<std::string> log;
  Summarise(log, now, true);
  return log;
}

void LoginThrottle::Refused(const std::string& address, Address& entry, Clock::time_point now,
                            std::vector<std::string>& log) {
  if (entry.summarising) {
    ++entry.refusedInPeriod;
    return;
  }
  entry.summarising = true;
  entry.periodStart = now;
  entry.refusedInPeriod = 0;
  log.push_back("upload refused from " + address +
                ": wrong user name or password (further refusals are counted)");
}

// A summary for each address whose period has ended (all: every one with refusals counted);
// an address with none in its period logs its next refusal afresh.
void LoginThrottle::Summarise(std::vector<std::string>& log, Clock::time_point now, bool all) {
  for (auto& [address, entry] : addresses_) {
    if (!entry.summarising || (!all && now - entry.periodStart < limits_.summaryPeriod)) continue;
    if (entry.refusedInPeriod == 0) {
      if (!all) entry.summarising = false;
      continue;
    }
    log.push_back(Summary(address, entry, now));
    entry.periodStart = now;
    entry.refusedInPeriod = 0;
  }
}

void LoginThrottle::Forget(Clock::time_point now) {
  std::erase_if(addresses_, [&](const auto& item) {
    const Address& entry = item.second;
    return !entry.summarising && now >= entry.nextTry &&
           (entry.failures == 0 || now - entry.lastFailure >= limits_.forgetAfter);
  });
}

std::string LoginThrottle::Summary(const std::string& address, const Address& entry,
                                   Clock::time_point now) const {
  const auto seconds = std::max<std::int64_t>(
      1, std::chrono::ceil<std::chrono::seconds>(now - entry.periodStart).count());
  return std::to_string(entry.refusedInPeriod) + " failed logins from " + address +
         " in the last " + std::to_string(seconds) + " s";
}

}  // namespace solve_service
