#pragma once
// The times of the TLE propagator's runs: one per image of the dataset, the planner's stepped
// range (or its fixed rows), and the single time of an online satellite query.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orbits/artsat_request.h"

class ObservatoryPort;
class RunFramesPort;
class RunStatusPort;

inline constexpr int kMaxDatasetTimes = 2000;
inline constexpr int kMaxPlannerSteps = 1440;

struct DatasetTimeSource {
  bool observatoryActive = false;
  // The observation (mid-exposure) times of the image manager's entries, in list order.
  std::function<std::vector<double>()> imageTimes;
  std::function<void(std::string)> log;            // the main window's progress log
  std::function<void(std::string_view)> errorBox;  // an error box without owner
};

// The active observatory, the image set's entries and the main window's log and boxes.
DatasetTimeSource MainDatasetTimeSource(const ObservatoryPort& observatory,
                                        const RunFramesPort& frames, const RunStatusPort& status);

// Fills request.times with one time per image; false (after its message) when it cannot.
bool CollectDatasetTimes(ArtSatRequest& request, const DatasetTimeSource& source);

// Seconds of the propagator's step code; 100 ("Same as Session Planner") and unknown codes
// take the planner's step.
double PropagatorStepSeconds(int stepCode, int plannerStepMinutes);

struct PlannerTimeInputs {
  double start = 0.0;  // seconds since 1970 UTC, from the planner's texts
  double stop = 0.0;
  int plannerStepMinutes = 0;
  int stepCode = 100;
  bool fastFollow = false;
  double now = 0.0;                                   // UTC, used by fast follow
  std::optional<std::span<const double>> fixedTimes;  // the planner's given rows
};

// The planner run's times: the fixed rows as they are, else start, start + step, ... up to and
// including the first time past the stop, at most 1441 times. Fast follow runs from now
// (whole seconds) for ten minutes at 1 s.
std::vector<double> PlannerRunTimes(const PlannerTimeInputs& inputs);

// What the satellite plot's control window gives as the start of its queries.
struct PlotStartParameters {
  std::string startDate;  // "YYYY-MM-DD HH:MM:SS", UTC
  bool currentTime = false;
};
// Nothing while the plot or its control window is closed.
using PlotStartSource = std::function<std::optional<PlotStartParameters>()>;

// The request's one time: now, or the plot's start date when it gives one that parses.
void SetRequestTimeFromPlot(ArtSatRequest& request, const PlotStartSource& plot = {});
