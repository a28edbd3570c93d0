#include "tracker/tracking_progress.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr std::int64_t kBarLimit = 1'000'000'000;

std::int64_t NowNanos() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

TrackingEstimate EstimateTracking(std::int64_t done, std::int64_t total, double elapsedSeconds) {
  TrackingEstimate e;
  if (total <= 0) return e;
  done = std::clamp<std::int64_t>(done, 0, total);
  e.percent = static_cast<int>(done * 100 / total);
  const std::int64_t scale = total / kBarLimit + 1;
  e.barPosition = static_cast<int>(done / scale);
  e.barRange = static_cast<int>(total / scale);
  if (done > 0)
    e.remainingSeconds = std::max(elapsedSeconds, 0.0) * static_cast<double>(total - done) /
                         static_cast<double>(done);
  return e;
}

namespace {

std::string DurationText(double seconds) {
  char text[64];
  if (seconds < 60.0)
    std::snprintf(text, sizeof text, "%.0f seconds", seconds);
  else if (seconds < 3600.0)
    std::snprintf(text, sizeof text, "%.2f minutes", seconds / 60.0);
  else
    std::snprintf(text, sizeof text, "%.2f hours", seconds / 3600.0);
  return text;
}

}  // namespace

std::string RemainingTimeText(double seconds) {
  return " Estimated time remaining=" + DurationText(seconds);
}

std::string WholeSearchEstimateText(std::int64_t done, std::int64_t total, double elapsedSeconds) {
  elapsedSeconds = std::max(elapsedSeconds, 0.0);
  const double whole =
      done > 0 ? elapsedSeconds * static_cast<double>(total) / static_cast<double>(done) : 0.0;
  char counts[96];
  std::snprintf(counts, sizeof counts, " (%lld of its %lld steps done in ",
                static_cast<long long>(done), static_cast<long long>(total));
  return "Estimated time of the whole search = " + DurationText(whole) + counts +
         DurationText(elapsedSeconds) + ")";
}

void TrackingProgress::Reset() {
  total_ = 0;
  done_ = 0;
  startNanos_ = 0;
  nextEstimateTenth_ = 0;
}

void TrackingProgress::Expect(std::int64_t total) {
  std::int64_t unset = 0;
  startNanos_.compare_exchange_strong(unset, NowNanos());
  std::int64_t known = total_.load();
  while (known < total && !total_.compare_exchange_weak(known, total)) {
  }
}

void TrackingProgress::AddDone(std::int64_t motions) {
  done_ += motions;
}

double TrackingProgress::ElapsedSeconds() const {
  const std::int64_t start = startNanos_.load();
  return start == 0 ? 0.0 : static_cast<double>(NowNanos() - start) / 1e9;
}

TrackingEstimate TrackingProgress::Estimate(double pausedSeconds) const {
  return EstimateTracking(Done(), Total(), ElapsedSeconds() - pausedSeconds);
}

bool TrackingProgress::CutShort() const {
  const std::int64_t total = Total();
  return total > 0 && Done() < total;
}

std::optional<std::string> TrackingProgress::TakeEstimateLine(double pausedSeconds) {
  return TakeEstimateLineAt(ElapsedSeconds() - pausedSeconds);
}

std::optional<std::string> TrackingProgress::TakeEstimateLineAt(double elapsed) {
  const std::int64_t total = Total();
  const std::int64_t done = std::min(Done(), total);
  if (total <= 0 || done <= 0 || done >= total) return std::nullopt;
  const int tenths = static_cast<int>(done * 10 / total);
  // The next line is due at this tenth; before the first, also once the first motions are timed.
  int next = nextEstimateTenth_.load();
  const bool timed = elapsed >= kFirstEstimateSeconds;
  const bool due = next == 0 ? timed || tenths >= 1 : timed && tenths >= next;
  if (!due || !nextEstimateTenth_.compare_exchange_strong(next, tenths + 1)) return std::nullopt;
  return WholeSearchEstimateText(done, total, elapsed);
}
