#pragma once
// What the orbit windows ask of the compute-request engine and of the windows whose times an
// ephemeris is computed for. The main window fills the links; an unset link means the
// window it stands for is not there.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "orbits/orbit_result.h"

// Ephemeris times: the image set, the session planner, the image viewer, photometry sets.
inline constexpr std::int32_t kEphemerisImageSet = 100;
inline constexpr std::int32_t kEphemerisPlanner = 101;
inline constexpr std::int32_t kEphemerisViewer = 102;
inline constexpr std::int32_t kEphemerisPhotometry = 200;

struct PlannerTimeRange {
  double start = 0.0;  // seconds since 1970 UTC
  double stop = 0.0;
  std::int32_t step = 0;  // minutes: 1, 10 or 60
};

// One object's ephemeris at the times of kind; start, stop and step only for the planner.
// For photometry the link adds the photometry window's selected sets.
struct EphemerisRequest {
  std::int32_t kind = kEphemerisImageSet;
  OrbitSolution orbit;
  PlannerTimeRange range;
};

struct EphemerisLinks {
  std::function<void(EphemerisRequest)> startEphemeris;
  std::function<std::size_t()> imageCount;
  std::function<bool()> hasSessionPlanner;
  // Nothing when the planner's inputs give no valid range.
  std::function<std::optional<PlannerTimeRange>()> plannerRange;
  std::function<bool()> hasImageViewer;
  std::function<bool()> hasPhotometry;
  // The photometry window marks and remembers its selected sets; their number.
  std::function<int()> selectPhotometrySets;
};

// The orbit of an observation file fitted again with some observations left out.
struct OrbitRecomputeRequest {
  std::string observationFile;
  std::int32_t sequenceNumber = -1;
  std::vector<std::int32_t> toggles;  // per observation in result order: 1 used, 0 excluded
};

// Where a shown orbit came from.
struct OrbitRequestOrigin {
  std::string observationFile;
  std::int32_t sequenceNumber = -1;
};
