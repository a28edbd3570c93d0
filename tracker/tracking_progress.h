#pragma once
// How far a tracker run's search has come: the motion vectors tried by all slices together, of
// all the run's vectors, and the time left at the rate measured so far.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

struct TrackingEstimate {
  int percent = 0;  // of the motions done, rounded down
  // The bar counts motions, scaled down only past what an int holds.
  int barPosition = 0;
  int barRange = 0;
  // None until a motion is done: no rate is known before.
  std::optional<double> remainingSeconds;
};

// remaining = elapsed x (total - done) / done.
TrackingEstimate EstimateTracking(std::int64_t done, std::int64_t total, double elapsedSeconds);

// " Estimated time remaining=..." in seconds, minutes or hours.
std::string RemainingTimeText(double seconds);

// The progress log's line on the whole search's time, from the motions timed so far.
std::string WholeSearchEstimateText(std::int64_t done, std::int64_t total, double elapsedSeconds);

// Shared by the slice threads of one run; the main thread reads it after the run.
class TrackingProgress {
 public:
  // A new run: nothing expected, nothing done.
  void Reset();
  // Every slice expects the same total; the clock starts with the first.
  void Expect(std::int64_t total);
  void AddDone(std::int64_t motions = 1);
  std::int64_t Done() const { return done_.load(); }
  std::int64_t Total() const { return total_.load(); }
  double ElapsedSeconds() const;
  // The time spent paused does not count toward the rate.
  TrackingEstimate Estimate(double pausedSeconds = 0.0) const;
  // The search ended before all its motions were tried.
  bool CutShort() const;
  // The line to log on the whole search's time: first once the first motions have taken
  // kFirstEstimateSeconds (or a tenth of the search is done), then at each further tenth of a
  // search that has run that long. Only one caller gets each line.
  std::optional<std::string> TakeEstimateLine(double pausedSeconds = 0.0);
  std::optional<std::string> TakeEstimateLineAt(double elapsedSeconds);
  static constexpr double kFirstEstimateSeconds = 10.0;

 private:
  std::atomic<std::int64_t> total_{0};
  std::atomic<std::int64_t> done_{0};
  std::atomic<std::int64_t> startNanos_{0};
  std::atomic<int> nextEstimateTenth_{0};  // the tenth at which the next line is due; 0 first
};
