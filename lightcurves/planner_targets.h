#pragma once
// The session planner's targets of a right click on the lightcurve plot: nine values spread
// over the gap between the points left and right of the click, in time (raw plot) or in phase
// (phased and split plots, where a missing neighbour wraps around and a gap wider than half a
// period is taken across phase 0).

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

struct PlannerTargetRequest {
  std::span<const double> values;  // time or phase of every point, as plotted
  double clicked = 0.0;            // horizontal value at the click
  bool phased = false;
  double leftEnd = 0.0, rightEnd = 0.0;  // values at the ends of the horizontal axis
};

// The nine values, or the message ("Must have at least one data point.", "Interval must not be
// zero").
std::variant<std::vector<double>, std::string> PlannerTargetValues(const PlannerTargetRequest& r);

// Target values as Julian Dates: phases through the period from the epoch (with the phase
// shift), times as they are; in ascending order.
std::vector<double> PlannerTargetTimes(std::span<const double> values, bool phased,
                                       double phaseShift, double period, double epoch);

// The marker whose phase is nearest to phase, the first on equal distances; none without one.
std::optional<std::size_t> NearestMarkerPhase(std::span<const double> markerPhases, double phase);
