#pragma once
// The orbit and ephemeris requests that go to Find_Orb: an orbit fitted to an observation file,
// and one object whose ephemeris is wanted at a kind of times.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "orbits/orbit_result.h"
#include "platform/messages.h"

inline constexpr std::int32_t kOrbitRequestKind = 400;
// Ephemeris times: the image set, the session planner, the image viewer, photometry sets.
inline constexpr std::int32_t kTargetImageSet = 100;
inline constexpr std::int32_t kTargetPlanner = 101;
inline constexpr std::int32_t kTargetViewer = 102;
inline constexpr std::int32_t kTargetPhotometry = 200;

struct ComputeRequest {
  platform::WindowHandle owner;       // receives the result; none: the main dialog
  std::string observationFile;        // MPC 80-column or ADES PSV
  std::vector<std::int32_t> toggles;  // per observation in file order: 1 used, 0 excluded
  bool openResult = false;
  std::int32_t sequenceNumber = -1;  // NNNN of the work folder's copy once made
};

// One photometry set's site and times.
struct PhotometryEphemerisSet {
  std::string mpcCode;     // at most 15 bytes
  double longitude = 0.0;  // degrees, east positive
  double latitude = 0.0;   // degrees, north positive
  std::vector<double> julianDates;
};

struct TargetElements {
  OrbitSolution orbit;
  std::vector<PhotometryEphemerisSet> photometrySets;  // kind 200
  double start = 0.0;                                  // kind 101: seconds since 1970
  double stop = 0.0;
  std::int32_t step = 0;  // kind 101: minutes
  std::int32_t kind = kTargetImageSet;
};

struct OrbitRecord;
// The Julian Date of a comet record's perihelion date and time.
double PerihelionJulianDate(const OrbitRecord& record);
// The orbit part of a target from an element-database record.
void OrbitRecordToTargetElements(TargetElements& target, const OrbitRecord& record);
