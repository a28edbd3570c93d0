/*
 * Decides whether a login try is accepted, refused as wrong or held back, from the time and the
 * credentials result the caller passes in. Check first writes a log summary that is due, then
 * looks at the wait of the name, then at that of the address and the failure budget, and only
 * after these at the credentials. A success clears runs of failures and may issue a token; a
 * failure withdraws trust, lengthens both runs and spends budget. Check and Flush take the mutex,
 * while the private methods use the shared state without locking and need it held.
 */
#include "solve_service/login_throttle.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>

namespace solve_service {
namespace {

using std::chrono::milliseconds;

// Long names from a client share the entry of their first bytes.
constexpr std::size_t kNameKeyBytes = 64;

template <class Table>
const typename Table::mapped_type* Find(const Table& table, std::string_view key) {
  const auto found = table.find(key);
  return found == table.end() ? nullptr : &found->second;
}

template <class Entry>
milliseconds WaitOf(const Entry* entry, std::chrono::steady_clock::time_point now) {
  if (!entry || now >= entry->nextTry) return milliseconds(0);
  // Rounded up, so that 0.3 ms left gives 1 ms and not a zero, which Check would take for no wait.
  return std::chrono::ceil<milliseconds>(entry->nextTry - now);
}

// Marks key used at now; the longest unused makes room when the table is full.
void Remember(std::map<std::string, std::chrono::steady_clock::time_point, std::less<>>& table,
              std::string_view key, std::size_t bound, std::chrono::steady_clock::time_point now) {
  auto found = table.find(key);
  if (found == table.end()) {
    // A bound of 0 counts as 1; otherwise an empty table would pass end() to erase, which is
    // undefined.
    if (table.size() >= std::max<std::size_t>(1, bound)) {
      table.erase(std::min_element(table.begin(), table.end(),
                                   [](auto& a, auto& b) { return a.second < b.second; }));
    }
    found = table.emplace(std::string(key), now).first;
  }
  found->second = now;
}

// 128 random bits in hexadecimal.
std::string NewToken() {
  std::random_device device;
  // Four draws of 8 digits make 32 characters, and the last byte holds the terminating zero.
  char text[33];
  std::snprintf(text, sizeof text, "%08x%08x%08x%08x", device(), device(), device(), device());
  return text;
}

template <class Table>
void ClearRun(Table& table, std::string_view key) {
  if (const auto found = table.find(key); found != table.end()) found->second.inRow = 0;
}

}  // namespace

LoginVerdict LoginThrottle::Check(const LoginTry& attempt, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  LoginVerdict verdict;
  // Comes before this try can be refused, so a period that has ended is summed up without it.
  Summarise(verdict.log, now, false);
  const std::string_view name = attempt.user.substr(0, kNameKeyBytes);
  const bool trusted = IsTrusted(attempt);
  verdict.wait = trusted ? milliseconds(0) : WaitOf(Find(names_, name), now);
  // Returns before credentialsMatch is read, so a right password inside the wait gets the same
  // answer as a wrong one.
  if (verdict.wait.count() > 0) {
    Refused(attempt.address, now, verdict.log);
    return verdict;
  }
  const milliseconds held =
      std::max(WaitOf(Find(addresses_, attempt.address), now), BudgetWait(now));
  if (held.count() > 0 && !attempt.namesAccount) {
    verdict.wait = held;
    Refused(attempt.address, now, verdict.log);
    return verdict;
  }
  if (attempt.credentialsMatch) {
    verdict.accepted = true;
    if (!trusted) ClearRun(names_, name);
    ClearRun(addresses_, attempt.address);
    if (attempt.namesAccount) verdict.token = Trust(attempt, now);
    return verdict;
  }
  Distrust(attempt);
  Fail(names_, name, limits_.maxNames, attempt.namesAccount, now);
  Fail(addresses_, attempt.address, limits_.maxAddresses, false, now);
  // A try naming the account is checked even with less than one failure left, so the floor keeps
  // the budget from going into debt.
  budget_ = std::max(0.0, budget_ - 1);
  // held was taken before Fail ran, so the failure that starts a wait is itself answered with 0
  // and only the next try meets the wait.
  verdict.wait = trusted ? milliseconds(0) : held;  // else answered as a try held back would be
  Refused(attempt.address, now, verdict.log);
  return verdict;
}

bool LoginThrottle::IsTrusted(const LoginTry& attempt) const {
  if (!attempt.namesAccount) return false;
  return (!attempt.token.empty() && tokens_.contains(attempt.token)) ||
         goodPlaces_.contains(attempt.address);
}

// Remembers the client's good login; its token, a new one unless it holds one already.
std::string LoginThrottle::Trust(const LoginTry& attempt, Clock::time_point now) {
  Remember(goodPlaces_, attempt.address, limits_.maxAddresses, now);
  std::string token(attempt.token);
  // A token the table does not know is replaced, never adopted, so clients cannot choose their
  // own.
  if (token.empty() || !tokens_.contains(token)) token = NewToken();
  Remember(tokens_, token, limits_.maxTokens, now);
  return token;
}

void LoginThrottle::Distrust(const LoginTry& attempt) {
  goodPlaces_.erase(std::string(attempt.address));
  if (!attempt.token.empty()) tokens_.erase(std::string(attempt.token));
}

std::vector<std::string> LoginThrottle::Flush(Clock::time_point now) {
  std::lock_guard lock(mutex_);
  std::vector<std::string> log;
  Summarise(log, now, true);
  return log;
}

// Refills the budget for the time gone by; zero while a failure may be checked.
milliseconds LoginThrottle::BudgetWait(Clock::time_point now) {
  const double rate = std::max(1, limits_.failuresPerSecond);
  // A time no later than the last refill changes nothing. With a rate of 10 and 0.5 left, 30 ms
  // bring the budget to 0.8, and the wait for a whole failure is then about 20 ms.
  if (now > budgetTime_) {
    const double seconds = std::chrono::duration<double>(now - budgetTime_).count();
    budget_ = std::min(rate, budget_ + seconds * rate);
    budgetTime_ = now;
  }
  if (budget_ >= 1) return milliseconds(0);
  return std::chrono::ceil<milliseconds>(std::chrono::duration<double>((1 - budget_) / rate));
}

void LoginThrottle::Fail(Table& table, std::string_view key, std::size_t bound, bool account,
                         Clock::time_point now) {
  auto found = table.find(key);
  if (found == table.end()) {
    // Entries that have run out go first, so a live one is dropped only if the table is still
    // full.
    Forget(table, now);
    if (table.size() >= bound) {
      const auto oldest = std::min_element(table.begin(), table.end(), [](auto& a, auto& b) {
        return !a.second.account && (b.second.account || a.second.last < b.second.last);
      });
      // The order puts the account's entries last, so if the minimum is one, there are no others;
      // nothing is erased then and the table grows past its bound.
      if (oldest != table.end() && !oldest->second.account) table.erase(oldest);
    }
    found = table.emplace(std::string(key), Failures{}).first;
  }
  Failures& entry = found->second;
  entry.account = entry.account || account;
  ++entry.inRow;
  entry.last = now;
  if (entry.inRow > limits_.freeFailures) {
    // With 5 free failures and a first wait of 1 s, the 6th failure waits 1 s, the 7th 2 s, and
    // the 12th would wait 64 s but is capped at a maxWait of 60 s. The limit of 30 keeps the shift
    // in range however long the run.
    const int doublings = std::min(entry.inRow - limits_.freeFailures - 1, 30);
    entry.nextTry = now + std::min(limits_.firstWait * (std::int64_t{1} << doublings),
                                   std::chrono::duration_cast<milliseconds>(limits_.maxWait));
  }
}

void LoginThrottle::Forget(Table& table, Clock::time_point now) const {
  std::erase_if(table, [&](const auto& item) {
    const Failures& entry = item.second;
    // An entry still in its wait is kept whatever its age, since dropping it would lift the hold
    // early.
    return now >= entry.nextTry && (entry.inRow == 0 || now - entry.last >= limits_.forgetAfter);
  });
}

void LoginThrottle::Refused(std::string_view address, Clock::time_point now,
                            std::vector<std::string>& log) {
  latestAddress_ = address;
  if (summarising_) {
    ++refusedInPeriod_;
    return;
  }
  summarising_ = true;
  periodStart_ = now;
  // The refusal logged here is not counted: 1000 refusals in a period give this line and a summary
  // of 999.
  refusedInPeriod_ = 0;
  log.push_back("upload refused from " + latestAddress_ +
                ": wrong user name or password (further refusals are counted)");
}

// One line for every refusal of a period that has ended (all: the one going on too); a period
// without refusals closes, and the next refusal is logged on its own again.
void LoginThrottle::Summarise(std::vector<std::string>& log, Clock::time_point now, bool all) {
  if (!summarising_ || (!all && now - periodStart_ < limits_.summaryPeriod)) return;
  if (refusedInPeriod_ == 0) {
    if (!all) summarising_ = false;
    return;
  }
  // Rounded up and at least 1, so a Flush right after the period began does not report 0 s.
  const auto seconds = std::max<std::int64_t>(
      1, std::chrono::ceil<std::chrono::seconds>(now - periodStart_).count());
  log.push_back(std::to_string(refusedInPeriod_) + " failed logins in the last " +
                std::to_string(seconds) + " s, the latest from " + latestAddress_);
  // summarising_ stays true, so the next refusal is counted in the new period and not logged on
  // its own.
  periodStart_ = now;
  refusedInPeriod_ = 0;
}

}  // namespace solve_service
