/*
 * Turns a click on a lightcurve plot into nine evenly spaced values and converts such values to
 * sorted times. PlannerTargetValues works in the plot's own units, so PlannerTargetTimes needs the
 * same phased flag to read its result. NearestMarkerPhase stands apart and matches a phase to a
 * marker.
 */
#include "lightcurves/planner_targets.h"

#include <algorithm>
#include <cmath>
#include <optional>

std::variant<std::vector<double>, std::string> PlannerTargetValues(const PlannerTargetRequest& r) {
  std::optional<std::size_t> left, right, least, greatest;
  for (std::size_t i = 0; i < r.values.size(); ++i) {
    const double k = r.values[i];
    // A point exactly at the click is neither neighbour, so a lone point there is refused like an
    // empty list.
    if (k < r.clicked && (!left || k > r.values[*left])) left = i;
    if (k > r.clicked && (!right || k < r.values[*right])) right = i;
    if (!least || k < r.values[*least]) least = i;
    if (!greatest || k > r.values[*greatest]) greatest = i;
  }
  if (!left && !right) return std::string("Must have at least one data point.");
  if (r.phased) {
    if (!left) left = greatest;
    if (!right) right = least;
  }
  const double a = left ? r.values[*left] : r.leftEnd;
  const double b = right ? r.values[*right] : r.rightEnd;
  const double lo = std::min(a, b), hi = std::max(a, b);
  if (hi - lo <= 0) return std::string("Interval must not be zero");
  std::vector<double> targets;
  for (int i = 0; i < 9; ++i) {
    if (r.phased && hi - lo > 0.5) {
      // For 0.2 and 0.8 the gap across phase 0 is 0.4: i = 5 gives 0.2 - 0.222 = -0.022, wrapped
      // to 0.978.
      double t = lo - i * (1 - hi + lo) / 9;
      if (t < 0) t += 1;
      targets.push_back(t);
    } else {
      targets.push_back(lo + i * (hi - lo) / 9);
    }
  }
  return targets;
}

std::vector<double> PlannerTargetTimes(std::span<const double> values, bool phased,
                                       double phaseShift, double period, double epoch) {
  std::vector<double> times;
  // fmod keeps the sign of its dividend; the 100 whole turns keep a small negative shift from
  // giving a negative phase.
  for (double t : values)
    times.push_back(phased ? std::fmod(t + phaseShift + 100, 1.0) * period + epoch : t);
  std::sort(times.begin(), times.end());
  return times;
}

std::optional<std::size_t> NearestMarkerPhase(std::span<const double> markerPhases, double phase) {
  std::optional<std::size_t> nearest;
  for (std::size_t i = 0; i < markerPhases.size(); ++i)
    if (!nearest || std::fabs(markerPhases[i] - phase) < std::fabs(markerPhases[*nearest] - phase))
      nearest = i;
  return nearest;
}
