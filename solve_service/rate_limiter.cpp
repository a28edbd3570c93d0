/*
 * Keeps the times of admitted requests in order, drops those an hour old or older from the front,
 * and counts the rest against three sliding windows, shortest first. This needs calls with times
 * that do not go backwards; a refused request is not recorded.
 */
#include "solve_service/rate_limiter.h"

#include <algorithm>

namespace solve_service {

int RateLimiter::Admit(Clock::time_point now) {
  using std::chrono::minutes;
  while (!accepted_.empty() && now - accepted_.front() >= minutes(60)) accepted_.pop_front();
  const auto since = [&](minutes span) {
    return std::count_if(accepted_.begin(), accepted_.end(),
                         [&](Clock::time_point t) { return now - t < span; });
  };
  const struct {
    int limit;
    minutes span;
    int refusal;
  } windows[] = {{limits_.perMinute, minutes(1), -4},
                 {limits_.perQuarterHour, minutes(15), -5},
                 {limits_.perHour, minutes(60), -6}};
  for (const auto& window : windows) {
    if (window.limit > 0 && since(window.span) >= window.limit) return window.refusal;
  }
  accepted_.push_back(now);
  return 0;
}

}  // namespace solve_service
