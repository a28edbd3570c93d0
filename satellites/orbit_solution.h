#pragma once
// The working record of one orbit determination from two or three observation lines, and the
// per-observation arrays that the reader fills. Lengths in Earth radii.

#include <array>
#include <cstdint>
#include <string>

#include "satellites/orbit_vectors.h"

inline constexpr std::size_t kObservationSlotChars = 80;
// One canonical time unit in days (the gravitational parameter is 1 in these units).
inline constexpr double kCanonicalTimeUnitDays = 0.0093380977083333;
// Earth radii per canonical time unit to Earth radii per minute.
inline constexpr double kXke = 0.0743669161;

struct OrbitSolution {
  std::array<std::string, 3> lines;  // observation lines, at most 80 characters each
  std::string siteLine;
  std::string designator = "0000000";
  std::string catalogNumber;  // columns 1 to 5 of observation line 1
  OrbitVec position{};        // at the epoch
  OrbitVec velocity{};
  double epoch = 0;  // Julian Date of the second observation
  double eccentricity = 0, inclination = 0, ascendingNode = 0, argPerigee = 0, meanAnomaly = 0;
  double meanMotion = 0;                                         // revolutions per day
  double siteLatitude = 0, siteLongitude = 0, siteAltitude = 0;  // as in the site line
  std::int32_t observationCount = 2;
};

// Per observation: (Julian Date, right ascension, declination) of the mean equator and
// equinox of date in radians, the unit line of sight, the observer's geocentric position.
struct ObservationArrays {
  std::array<OrbitVec, 3> timeRecords{};
  std::array<OrbitVec, 3> linesOfSight{};
  std::array<OrbitVec, 3> observerPositions{};
};

// The mean-element conversion modes.
inline constexpr int kKeepBestMode = 0;
inline constexpr int kStopOnIncreaseMode = 1;
