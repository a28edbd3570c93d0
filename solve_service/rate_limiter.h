#pragma once
// Accepted requests of the last hour, against the per-minute, per-15-minute and per-hour
// limits (0: no limit).

#include <chrono>
#include <deque>

namespace solve_service {

struct RateLimits {
  int perMinute = 0;
  int perQuarterHour = 0;
  int perHour = 0;
};

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;
  explicit RateLimiter(RateLimits limits) : limits_(limits) {}

  // 0 when a request at now is within every limit (and it is counted); else the queue value
  // of the refusal: -4 a minute, -5 15 minutes, -6 an hour.
  int Admit(Clock::time_point now);

 private:
  RateLimits limits_;
  std::deque<Clock::time_point> accepted_;
};

}  // namespace solve_service
